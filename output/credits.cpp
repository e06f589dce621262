#include "output/credits.h"

const char kCreditText[] = "Copyright (c) the quillan authors";

AnsiString BuildDate()
{
    // __DATE__ already has the form "Mmm dd yyyy" with the day padded by a blank.
    return __DATE__;
}
