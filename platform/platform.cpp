// What every system does alike, around the calls each platform file supplies.
#include "platform/platform.h"

#include "platform/system.h"

namespace platform {

char TimeSeparator()
{
    static const char separator = ReadTimeSeparator();
    return separator;
}

} // namespace platform
