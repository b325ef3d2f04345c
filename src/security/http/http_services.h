#pragma once

namespace tazmir {

// Gives the HTTP client to the two lower layers that need one: the HTTP tunnel and the download of
// CRLs. Until then the tunnel cannot connect, and a certificate whose CRL is not in the cache fails
// its check. Call it before the first connection; calling it again does no harm.
void InstallHttpServices();

}  // namespace tazmir
