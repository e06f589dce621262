/*
 * Turns a fault into the words that EFileError's constructor passes on as its note, so the text is
 * fixed when the exception is built; a later SetNote changes it but not Fault().
 */
#include "text/exceptions.h"

std::string FaultText(FileFault fault)
{
    // With no default label, a compiler that checks enum switches can report an enumerator left
    // without a text.
    switch (fault) {
    case FileFault::Unknown:
        break;
    case FileFault::NoSuchFile:
        return "there is no such file";
    case FileFault::NoSuchFolder:
        return "there is no such folder";
    case FileFault::Folder:
        return "it is a folder, not a file";
    case FileFault::Fifo:
        return "it is a FIFO, not a file";
    case FileFault::Device:
        return "it is a device, not a file";
    case FileFault::NoPermission:
        return "no permission: the system denied access";
    case FileFault::ReadOnlyFile:
        return "it is a read-only file";
    case FileFault::ReadOnlyFileSystem:
        return "the file system is read-only";
    case FileFault::NoSpace:
        return "no space left on the device";
    case FileFault::TooLarge:
        return "the file would exceed the size limit set for the process";
    case FileFault::NameTooLong:
        return "the name is too long for the system";
    case FileFault::InUse:
        return "another program has the file open";
    case FileFault::LinkLoop:
        return "too many levels of links";
    }
    // Reached for Unknown and for a value that matches no case.
    return std::string();
}
