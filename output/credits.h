#pragma once

#include "text/ansi_string.h"

/// The credit text of the banner and of the generated package source.
extern const char kCreditText[];

/// The date this program was compiled, as "Aug  1 2002".
AnsiString BuildDate();
