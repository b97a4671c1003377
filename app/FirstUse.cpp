#include "app/FirstUse.h"

void firstUse()
{
}
