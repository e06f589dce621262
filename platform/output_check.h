#pragma once

#include "platform/pending_file.h"
#include "platform/platform.h"
#include "text/exceptions.h"

#include <string>
#include <string_view>

namespace platform {

/// WouldChange (platform.h), for each platform's System: what stands at path, and its
/// bytes when it is a file of the new bytes' size, read as WriteFile reads them.
template <class System>
bool WouldChangeBy(const System& system, const std::string& path, std::string_view bytes,
                   const Backup& backup)
{
    const Standing old = system.Inspect(path);
    if (old.kind == Standing::Refused)
        throw EFCreateError(path, old.fault);
    // Nothing yet, or a link that a write replaces by a file of its own.
    if (old.kind != Standing::File || old.size != bytes.size())
        return true;
    std::string was;
    if (!system.Read(path, [&](std::string_view piece) {
            was.append(piece);
            return true;
        }))
        throw EFOpenError(path);
    return backup.same ? !backup.same(was, bytes) : was != bytes;
}

} // namespace platform
