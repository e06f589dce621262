#pragma once

#include "text/code_page.h"

/// The product line of the banner, with the version the build was made as.
AnsiString ProductLine();

/// The credit text, ", " and the date this program was compiled ("Aug  1 2002"): the
/// banner's second line.
AnsiString CreditLine();

/// The credit line with the version, for the generated package main source.
AnsiString SourceCreditLine();

/// The address users write to, shown with the usage text.
AnsiString ContactAddress();
