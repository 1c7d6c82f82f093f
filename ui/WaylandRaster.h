// The window draws with Qt's raster engine only, yet Qt's Wayland platform
// loads its EGL buffer integration at start, which brings in Mesa and LLVM:
// some 50 MB more resident memory and twice the time to the first paint.
// Without it, Qt's Wayland windows use shared-memory buffers, exactly what a
// raster-drawn window sends anyway; what goes is OpenGL (no QOpenGLWidget or
// QOpenGLWindow could be shown), which the program does not use.
#pragma once

namespace zumivo {

// Sets QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none unless the user has set it
// (then theirs stands), and keeps Qt's warning that "none" is no
// integration it knows out of the program's standard error.  Call before the
// application object exists.
void DrawWaylandWindowsInSharedMemory();

}  // namespace zumivo
