#include "app/credits.h"

// The build passes the project's version, so that it is written in one place only.
#ifndef QUILLAN_VERSION
#error "QUILLAN_VERSION must be defined by the build"
#endif

AnsiString ProductLine()
{
    return "Quillan File Converter Ver " QUILLAN_VERSION "  for Borland C++ Builder 6.0";
}

AnsiString CreditLine()
{
    // __DATE__ already has the form "Mmm dd yyyy" with the day padded by a blank.
    return "Copyright (c) the quillan authors, " __DATE__;
}

AnsiString SourceCreditLine()
{
    return CreditLine() + ", quillan Version " QUILLAN_VERSION " for BCB6";
}

AnsiString ContactAddress()
{
    return "quillan@example.org";
}
