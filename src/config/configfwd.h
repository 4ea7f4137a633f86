#pragma once

// Forward declarations of the configuration layer: the sign model, settings and their exchange, for headers
// that name them only by reference or pointer.

namespace lumetra::config {

struct AppSettings;
class SystemLayout;
class TGlobal;

} // namespace lumetra::config
