#pragma once

#include "platform/platform.h"
#include "platform/system.h"
#include "text/exceptions.h"
#include "text/file_names.h"
#include "text/text_reader.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

/// The steps of reading and writing a file, written once for every system. Each platform
/// supplies a System of its calls, each one try, failures told in fault:
///   Handle, kNoHandle                         an open file, and none
///   FileFault fault                           what the last call that failed was told
///   LeadByteTest isLeadByte                   the code page's, for temporary names
///   unsigned long long Seed()                 a value to draw a temporary name from
///   Standing Inspect(path)                    what stands at path
///   bool OpenRegular(path, ReadFor, Handle&, FileId&)   opens only a regular file
///   long long ReadPiece(Handle, char*, size)  the bytes read, 0 at the end, < 0 failing
///   bool OnlyHoleLeft(Handle)                 the rest is one hole (false: cannot tell)
///   std::string ToolText(text, bool unicode)  what was read, in the tool's code page
///   bool Identify(name, FileId&)              which file name is, a link itself
///   CreateResult Create(name, Handle&)        exclusively
///   bool Usable(Handle)                       the file created is one to write
///   bool KeepMode(Handle, const Standing& old)   gives it the mode of old
///   long long Write(Handle, part)             the bytes written, or <= 0
///   bool Close(Handle)                        false when a write may have been lost
///   void Remove(name)
///   RenameResult Rename(from, to)
///   CreateResult Link(file, name)             a hard link
///   bool WaitToRetry()                        after Busy: wait and say yes, or say no
///   StopHeld                                  holds the stop handler off while it exists
///   static const char* Registered(), static void Register(const char* path)
///                                             the path the stop handler would remove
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
        Link, // a symbolic link: it is replaced, and what it leads to left alone
        Refused, // what may not be replaced, for the reason in fault
    };
    Kind kind = Nothing;
    FileFault fault = FileFault::Unknown;
    unsigned mode = 0; // of a File, where the system has modes
};

/// The file that stood at the target when it was read: its bytes, as they were compared
/// with the new ones, and which file they came from. It becomes the backup.
struct OldFile {
    Standing standing;
    std::string bytes;
    FileId id;
};

/// True when an output whose file holds old would not change by being written with now:
/// the same bytes, or by same (when given) texts that count as the same. What decides that
/// an output is left as it is, and that a replaced one needs no backup.
inline bool SameOutput(std::string_view old, std::string_view now,
                       bool (*same)(std::string_view old, std::string_view now))
{
    return same ? same(old, now) : old == now;
}

/// What stands at path, by system's Inspect; throws EFCreateError when it may not be
/// replaced (Refused).
template <class System> Standing InspectWritable(const System& system, const std::string& path)
{
    const Standing standing = system.Inspect(path);
    if (standing.kind == Standing::Refused)
        throw EFCreateError(path, standing.fault);
    return standing;
}

/// Why a file is read, which decides how the system opens it.
enum class ReadFor {
    Text, // an input: links are followed, and on Windows nobody may write it meanwhile
    Output, // an output to be replaced: never through a link, shared with every other run
};

/// Closes a file opened to be read as it goes out of scope, keeping the system's fault.
template <class System> class OpenedToRead {
public:
    OpenedToRead(System& system, typename System::Handle handle) : system_(system), handle_(handle)
    {
    }
    ~OpenedToRead()
    {
        const FileFault fault = system_.fault;
        system_.Close(handle_);
        system_.fault = fault;
    }
    OpenedToRead(const OpenedToRead&) = delete;
    OpenedToRead& operator=(const OpenedToRead&) = delete;

private:
    System& system_;
    typename System::Handle handle_;
};

/// What a reader asks for after a piece: more bytes, more only where they are no hole
/// (a hole would read as NULs), or nothing more.
enum class Wants { Bytes, Data, Nothing };

/// How a read ended: with what was wanted, or failing to open the file or part-way.
enum class ReadResult { Read, NotOpened, Failed };

/// Reads the regular file at path, opened for why, in pieces given to take (the last one
/// "" at the end of the file) until take wants nothing more; id is which file it is.
/// On a failure system.fault says why.
template <class System, class Take>
ReadResult ReadBy(System& system, const std::string& path, ReadFor why, FileId& id, Take take)
{
    typename System::Handle handle = System::kNoHandle;
    if (!system.OpenRegular(path, why, handle, id))
        return ReadResult::NotOpened;
    const OpenedToRead<System> opened(system, handle);
    char piece[65536];
    for (Wants wants = Wants::Bytes; wants != Wants::Nothing;) {
        if (wants == Wants::Data && system.OnlyHoleLeft(handle))
            break;
        const long long got = system.ReadPiece(handle, piece, sizeof piece);
        if (got < 0)
            return ReadResult::Failed;
        wants = take(std::string_view(piece, static_cast<std::size_t>(got)));
        if (got == 0)
            break;
    }
    return ReadResult::Read;
}

/// ReadFile (platform.h), for each platform's System.
template <class System> FileText ReadFileBy(System system, const std::string& path)
{
    // The text grows with what is read, never from the file's nominal size.
    TextReader reader;
    FileId id;
    const ReadResult read = ReadBy(system, path, ReadFor::Text, id, [&](std::string_view piece) {
        if (reader.Add(piece))
            return Wants::Nothing;
        return reader.Ended() ? Wants::Data : Wants::Bytes;
    });
    if (read == ReadResult::NotOpened)
        throw EFOpenError(path, system.fault);
    if (read == ReadResult::Failed)
        throw EReadError();
    FileText text = reader.Finish();
    text.text = system.ToolText(std::move(text.text), reader.IsUnicode());
    return text;
}

/// A new file beside a target, which takes the target's place on Commit and is removed on
/// every other way out, also when a stop request ends the run. One is registered for the
/// stop handler at a time: opening a second then throws std::logic_error.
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
        for (unsigned attempt = 0; attempt < kDraws; ++attempt) {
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
    /// Writes all of bytes to the open file; false when that fails.
    bool Write(std::string_view bytes) { return WriteAll(handle_, bytes); }
    /// The open file, to write to.
    Handle Get() const { return handle_; }
    /// False when closing fails: a write may have been lost.
    bool Close()
    {
        const Handle handle = handle_;
        handle_ = System::kNoHandle;
        return system_.Close(handle);
    }
    /// Renames the closed file over the target, retrying while the system asks, keeping old
    /// under backup (when given) in the same step. False when it fails, or when the target
    /// no longer holds old (TargetChanged): the file stays for the next Commit.
    bool Commit(const std::string& backup = std::string(), const OldFile& old = OldFile())
    {
        changed_ = false;
        for (;;) {
            RenameResult result;
            {
                const typename System::StopHeld held;
                result = backup.empty() ? system_.Rename(name_, target_) : Replace(backup, old);
                if (result == RenameResult::Renamed) {
                    System::Register(nullptr);
                    name_.clear();
                    return true;
                }
            }
            if (result == RenameResult::Failed || changed_ || !system_.WaitToRetry())
                return false;
        }
    }
    /// True when the last Commit found another file at the target than the one it was
    /// to keep: another run replaced it meanwhile.
    bool TargetChanged() const { return changed_; }

private:
    static constexpr unsigned kDraws = 100; // names drawn before giving up

    bool WriteAll(Handle handle, std::string_view bytes)
    {
        // A megabyte at a time, so that a stop request waits for no more than one part.
        while (!bytes.empty()) {
            const std::size_t part = std::min<std::size_t>(bytes.size(), 1u << 20);
            const long long wrote = system_.Write(handle, bytes.substr(0, part));
            if (wrote <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        }
        return true;
    }

    /// A second name beside the target for old, to become the backup: a hard link when the
    /// target still is old, else (no hard links) a new file of old's bytes and mode. "" when
    /// the target holds another file (changed_) or neither can be made.
    std::string KeepOld(const OldFile& old)
    {
        std::string name;
        CreateResult made = CreateResult::NameTaken;
        for (unsigned attempt = 0; attempt < kDraws && made == CreateResult::NameTaken; ++attempt) {
            name = TemporaryFileName(target_, system_.Seed(), system_.isLeadByte);
            made = system_.Link(target_, name);
        }
        if (made == CreateResult::Created) {
            // The link is of whatever stands at the target now, which another run may have
            // replaced since it was read.
            FileId linked;
            if (system_.Identify(name, linked) && linked == old.id)
                return name;
            system_.Remove(name);
            changed_ = true;
            return std::string();
        }
        if (made == CreateResult::NameTaken)
            return std::string();
        made = CreateResult::NameTaken;
        Handle copy = System::kNoHandle;
        for (unsigned attempt = 0; attempt < kDraws && made == CreateResult::NameTaken; ++attempt) {
            name = TemporaryFileName(target_, system_.Seed(), system_.isLeadByte);
            made = system_.Create(name, copy);
        }
        if (made != CreateResult::Created)
            return std::string();
        const bool written = system_.Usable(copy) && system_.KeepMode(copy, old.standing) &&
                             WriteAll(copy, old.bytes);
        if (system_.Close(copy) && written)
            return name;
        system_.Remove(name);
        return std::string();
    }

    /// Removes name when it still leads to the file id: a rename of one name of a file
    /// onto another name of the same file succeeds and does nothing.
    void RemoveIfLeftOver(const std::string& name, const FileId& id)
    {
        FileId left;
        if (system_.Identify(name, left) && left == id)
            system_.Remove(name);
    }

    /// Renames the file over the target and old's second name (KeepOld) to backup, so that
    /// the target always holds the old file or the new one; when the backup cannot take
    /// it, old goes back over the target, leaving both as they were.
    RenameResult Replace(const std::string& backup, const OldFile& old)
    {
        const std::string kept = KeepOld(old);
        FileId keptId;
        if (kept.empty() || !system_.Identify(kept, keptId)) {
            if (!kept.empty())
                system_.Remove(kept);
            return RenameResult::Failed;
        }
        const RenameResult renamed = system_.Rename(name_, target_);
        if (renamed != RenameResult::Renamed) {
            const FileFault fault = system_.fault;
            system_.Remove(kept);
            system_.fault = fault;
            return renamed;
        }
        if (system_.Rename(kept, backup) == RenameResult::Renamed) {
            RemoveIfLeftOver(kept, keptId);
            return RenameResult::Renamed;
        }
        const FileFault fault = system_.fault;
        if (system_.Rename(kept, target_) == RenameResult::Renamed)
            RemoveIfLeftOver(kept, keptId);
        else
            system_.Remove(kept);
        system_.fault = fault;
        name_.clear(); // renamed, and replaced again
        System::Register(nullptr);
        return RenameResult::Failed;
    }

    std::string target_;
    System system_;
    std::string name_; // empty until the file exists, and again once it has been renamed
    Handle handle_ = System::kNoHandle;
    bool changed_ = false; // the last Commit found another file at the target
};

/// What stands at path (InspectWritable) and, for a file, its bytes and which file they
/// came from, read once, whole. False when the file cannot be read (system.fault).
template <class System> bool ReadOld(System& system, const std::string& path, OldFile& old)
{
    old.standing = InspectWritable(system, path);
    if (old.standing.kind != Standing::File)
        return true;
    old.bytes.clear();
    return ReadBy(system, path, ReadFor::Output, old.id, [&](std::string_view piece) {
               old.bytes.append(piece);
               return Wants::Bytes;
           }) == ReadResult::Read;
}

/// WouldChange (platform.h), for each platform's System, by the rule WriteFile decides by.
template <class System>
bool WouldChangeBy(System system, const std::string& path, std::string_view bytes,
                   const Backup& backup)
{
    OldFile old;
    if (!ReadOld(system, path, old))
        throw EFOpenError(path, system.fault);
    // Nothing yet, or a link that a write replaces by a file of its own.
    if (old.standing.kind != Standing::File)
        return true;
    return !SameOutput(old.bytes, bytes, backup.same);
}

/// WriteFile (platform.h), for each platform's System.
template <class System>
void WriteFileBy(System system, const std::string& path, std::string_view bytes,
                 const Backup& backup)
{
    PendingFile<System> file(path, std::move(system));
    System& calls = file.Calls();
    bool written = false; // the new file is complete and closed
    // Each round reads what stands at path and decides on it; a round ends early when
    // another run replaced the file read before this one could keep it.
    for (unsigned round = 0;; ++round) {
        constexpr unsigned kRounds = 100;
        OldFile old;
        // What is read is compared, and is the file kept: so it is read once, whole.
        if (!ReadOld(calls, path, old)) {
            if (round < kRounds)
                continue;
            throw EFCreateError(path, calls.fault);
        }
        bool keepOld = false;
        if (old.standing.kind == Standing::File) {
            // An output that would not change is left as it is, its time included.
            if (SameOutput(old.bytes, bytes, backup.same))
                return;
            keepOld = !backup.path.empty();
        }
        if (keepOld)
            InspectWritable(calls, backup.path);
        if (!written) {
            if (!file.Open())
                throw EFCreateError(path, calls.fault);
            if (old.standing.kind == Standing::File && !calls.KeepMode(file.Get(), old.standing))
                throw EFCreateError(path, calls.fault);
            const bool complete = file.Write(bytes);
            if (!file.Close() || !complete)
                throw EWriteError(calls.fault);
            written = true;
        }
        if (file.Commit(keepOld ? backup.path : std::string(), old))
            return;
        if (!file.TargetChanged() || round >= kRounds)
            throw EFCreateError(path, calls.fault);
    }
}

} // namespace platform
