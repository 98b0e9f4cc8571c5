#include "sdk/services/services.h"
