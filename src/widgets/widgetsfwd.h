#pragma once

// Forward declarations of the widgets shared by the pages and the page interface, for headers
// that name them only by reference or pointer.

namespace lumetra::widgets {

class IdleControls;
class LedMatrixWidget;
class NamedFileList;
struct PageState;
class WindowPage;

} // namespace lumetra::widgets
