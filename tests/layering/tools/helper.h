#pragma once
// A header outside the five folders, through which output/ would reach platform/.
#include "platform/platform.h"
