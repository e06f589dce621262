#pragma once
// A relative include that climbs into a folder text/ may not use.
#include "../app/run.h"
