#pragma once

namespace tazmir {

// The address families that a host name may resolve to. ivIPBoth tries IPv6 first.
enum class TIPVersion { ivIPv4, ivIPv6, ivIPBoth };

}  // namespace tazmir
