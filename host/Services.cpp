/*
 * Holds the one shared set of services, built on the first call.
 */
#include "host/Services.h"

namespace host {

Services& services()
{
    static Services installed;
    return installed;
}

} // namespace host
