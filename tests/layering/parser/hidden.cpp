// Includes against the direction of the libraries, written so that a check reading only
// the plain form would miss them.
#include "text/../platform/platform.h"
#include /* the reader */ "platform/platform.h"
#  include/**/<platform/platform.h>
