#pragma once

#include "platform/platform.h"
#include "text/exceptions.h"
#include "text/file_names.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// The result of one try to create a temporary file under a drawn name.
enum class CreateResult { Created, NameTaken, Failed };

/// What one try to rename a file over another did. Busy: another program holds the
/// target, and a later try may pass.
enum class RenameResult { Renamed, Busy, Failed };

/// What stands at a path that is to be written.
struct Standing {
    enum Kind {
        Nothing, // no file: it is created
        File, // a regular file that may be replaced
        Link, // a link: it is replaced, and what it leads to left alone
        Refused, // what may not be replaced, for the reason in fault
    };
    Kind kind = Nothing;
    FileFault fault = FileFault::Unknown;
    unsigned long long size = 0; // of a File
    unsigned mode = 0; // of a File, where the system has modes
};

/// A new file beside a target, which takes the target's place on Commit and is removed
/// if it never does, also when a stop request ends the run: the steps of writing a file
/// by way of a temporary one, written once for every platform. Open draws a name, creates
/// the file under it exclusively (drawing again while the name is taken) and registers it
/// for the stop handler; Commit renames it over the target and unregisters it; on every
/// other way out it is removed and unregistered. Only one file is registered at a time:
/// opening a second while one is registered throws std::logic_error.
///
/// System supplies the system calls, each one try, and the code page's lead-byte test
/// that the temporary name is drawn with:
///   Handle, and kNoHandle                         an open file, and none
///   FileFault fault                               what the last call that failed was told
///   LeadByteTest isLeadByte                       the code page's, for the name
///   unsigned long long Seed()                     a value to draw a name from
///   Standing Inspect(const std::string& path)     what stands at path
///   bool Read(const std::string& path, Sink sink)   a file's bytes, piece by piece to
///                                                 sink(std::string_view) while it says yes
///   CreateResult Create(const std::string& name, Handle& handle)   exclusively
///   bool Usable(Handle handle)                    the file created is one to write
///   bool KeepMode(Handle handle, const Standing& old)   gives it the mode of old
///   long long Write(Handle handle, std::string_view part)   the bytes written, or <= 0
///   bool Close(Handle handle)                     false when a write may have been lost
///   void Remove(const std::string& name)
///   RenameResult Rename(const std::string& from, const std::string& to)
///   CreateResult Link(const std::string& file, const std::string& name)   a hard link
///   RenameResult ReplaceUnlinked(const std::string& from, const std::string& to,
///                                const std::string& backup)   where there are no hard
///                                                 links: to renamed to backup, from to to
///   bool WaitToRetry()                            after Busy: wait and say yes, or say no
///   StopHeld                                      holds the stop handler off while it exists
///   static const char* Registered()               the path the stop handler would remove
///   static void Register(const char* path)        nullptr when there is none
template <class System> class PendingFile {
public:
    using Handle = typename System::Handle;

    PendingFile(const std::string& target, System system)
        : target_(target), system_(std::move(system))
    {
    }
    ~PendingFile()
    {
        if (handle_ != System::kNoHandle)
            system_.Close(handle_);
        if (!name_.empty()) {
            const typename System::StopHeld held;
            system_.Remove(name_);
            System::Register(nullptr);
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The system, for the steps around the file and for what its last failure was.
    System& Calls() { return system_; }

    /// Creates and registers the file under a name nobody uses yet; false when it cannot,
    /// or when what was created is no file to write.
    bool Open()
    {
        if (System::Registered() != nullptr)
            throw std::logic_error("a second temporary file would replace the registered one");
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryFileName(target_, system_.Seed(), system_.isLeadByte);
            const typename System::StopHeld held;
            const CreateResult result = system_.Create(name, handle_);
            if (result == CreateResult::Created) {
                name_ = std::move(name);
                System::Register(name_.c_str());
                return system_.Usable(handle_);
            }
            if (result == CreateResult::Failed)
                return false;
        }
        return false;
    }
    /// Writes all of bytes to the open file, a megabyte at a time, so that a stop request
    /// waits for no more than one part; false when that fails.
    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t part = std::min<std::size_t>(bytes.size(), 1u << 20);
            const long long wrote = system_.Write(handle_, bytes.substr(0, part));
            if (wrote <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        }
        return true;
    }
    /// The open file, to write to.
    Handle Get() const { return handle_; }
    /// False when closing fails: a write may have been lost.
    bool Close()
    {
        const Handle handle = handle_;
        handle_ = System::kNoHandle;
        return system_.Close(handle);
    }
    /// Renames the closed file over the target, as often as the system asks; with a
    /// backup name, the file at the target is kept under it in the same step.
    bool Commit(const std::string& backup = std::string())
    {
        for (;;) {
            RenameResult result;
            {
                const typename System::StopHeld held;
                result = backup.empty() ? system_.Rename(name_, target_) : Replace(backup);
                if (result == RenameResult::Renamed) {
                    System::Register(nullptr);
                    name_.clear();
                    return true;
                }
            }
            if (result == RenameResult::Failed || !system_.WaitToRetry())
                return false;
        }
    }

private:
    /// Renames the file over the target and the target's file to backup, so that the
    /// target always holds the old file or the new one: a hard link of the old file is
    /// made first, and renamed to backup once the new file stands at the target. When the
    /// backup cannot take it, the link is renamed back over the target: what fails leaves
    /// the target and the backup as they were.
    RenameResult Replace(const std::string& backup)
    {
        std::string link;
        CreateResult linked = CreateResult::NameTaken;
        for (unsigned attempt = 0; attempt < 100 && linked == CreateResult::NameTaken; ++attempt) {
            link = TemporaryFileName(target_, system_.Seed(), system_.isLeadByte);
            linked = system_.Link(target_, link);
        }
        if (linked != CreateResult::Created)
            return system_.ReplaceUnlinked(name_, target_, backup);
        const RenameResult renamed = system_.Rename(name_, target_);
        if (renamed != RenameResult::Renamed) {
            system_.Remove(link);
            return renamed;
        }
        if (system_.Rename(link, backup) == RenameResult::Renamed)
            return RenameResult::Renamed;
        const FileFault fault = system_.fault;
        if (system_.Rename(link, target_) != RenameResult::Renamed)
            system_.Remove(link);
        system_.fault = fault;
        name_.clear(); // renamed, and replaced again
        System::Register(nullptr);
        return RenameResult::Failed;
    }

    std::string target_;
    System system_;
    std::string name_; // empty until the file exists, and again once it has been renamed
    Handle handle_ = System::kNoHandle;
};

/// WriteFile (platform.h), for each platform's System.
template <class System>
void WriteFileBy(System system, const std::string& path, std::string_view bytes,
                 const Backup& backup)
{
    const Standing old = system.Inspect(path);
    if (old.kind == Standing::Refused)
        throw EFCreateError(path, old.fault);
    // Equal old bytes need no backup: the new file holds them. Only an old file of the same
    // size is read to tell, and held whole only for a rule of its own.
    bool keepOld = !backup.path.empty() && old.kind == Standing::File;
    if (keepOld && old.size == bytes.size()) {
        std::string was;
        std::size_t same = 0; // bytes found equal so far
        const bool read = system.Read(path, [&](std::string_view piece) {
            if (backup.same) {
                was.append(piece);
                return true;
            }
            if (bytes.substr(same, piece.size()) != piece)
                return false;
            same += piece.size();
            return true;
        });
        if (read && backup.same)
            keepOld = !backup.same(was, bytes);
        else if (read)
            keepOld = same != bytes.size();
    }
    if (keepOld) {
        const Standing previous = system.Inspect(backup.path);
        if (previous.kind == Standing::Refused)
            throw EFCreateError(backup.path, previous.fault);
    }

    PendingFile<System> file(path, std::move(system));
    if (!file.Open())
        throw EFCreateError(path, file.Calls().fault);
    if (old.kind == Standing::File && !file.Calls().KeepMode(file.Get(), old))
        throw EFCreateError(path, file.Calls().fault);
    const bool complete = file.Write(bytes);
    if (!file.Close() || !complete)
        throw EWriteError(file.Calls().fault);
    if (!file.Commit(keepOld ? backup.path : std::string()))
        throw EFCreateError(path, file.Calls().fault);
}

} // namespace platform
