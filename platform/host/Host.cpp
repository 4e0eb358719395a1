/*
 * Holds the process's one Services table, built on the first call and shared by reference with all
 * callers.
 */
#include "platform/host/Host.h"

namespace host {

Services& services()
{
    static Services installed;
    return installed;
}

} // namespace host
