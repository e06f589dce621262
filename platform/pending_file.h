#pragma once

#include "text/file_names.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

/// The result of one try to create a temporary file under a drawn name.
enum class CreateResult { Created, NameTaken, Failed };

/// A new file beside a target, which takes the target's place on Commit and is removed
/// if it never does, also when a stop request ends the run: the steps of writing a file
/// by way of a temporary one, written once for every platform. Open draws a name, creates
/// the file under it exclusively (drawing again while the name is taken) and registers it
/// for the stop handler; Commit renames it over the target and unregisters it; on every
/// other way out it is removed and unregistered. Only one file is registered at a time:
/// opening a second while one is registered throws std::logic_error.
///
/// System supplies the system calls and nothing else:
///   Handle, and kNoHandle                         an open file, and none
///   unsigned long long Seed()                     a value to draw a name from
///   CreateResult Create(const std::string& name, Handle& handle)   exclusively
///   bool Usable(Handle handle)                    the file created is one to write
///   bool Close(Handle handle)                     false when a write may have been lost
///   void Remove(const std::string& name)
///   bool Rename(const std::string& from, const std::string& to)    one try
///   bool TryRenameAgain()                         after a failed Rename: wait and say yes,
///                                                 or say no
///   StopHeld                                      holds the stop handler off while it exists
///   static const char* Registered()               the path the stop handler would remove
///   static void Register(const char* path)        nullptr when there is none
///   LeadByteTest isLeadByte                       the code page's, for the name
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
    /// The open file, to write to.
    Handle Get() const { return handle_; }
    /// False when closing fails: a write may have been lost.
    bool Close()
    {
        const Handle handle = handle_;
        handle_ = System::kNoHandle;
        return system_.Close(handle);
    }
    /// Renames the closed file over the target, as often as the system asks.
    bool Commit()
    {
        for (;;) {
            {
                const typename System::StopHeld held;
                if (system_.Rename(name_, target_)) {
                    System::Register(nullptr);
                    name_.clear();
                    return true;
                }
            }
            if (!system_.TryRenameAgain())
                return false;
        }
    }

private:
    std::string target_;
    System system_;
    std::string name_; // empty until the file exists, and again once it has been renamed
    Handle handle_ = System::kNoHandle;
};

} // namespace platform
