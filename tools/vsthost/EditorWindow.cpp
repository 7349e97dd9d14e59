/*
 * Shows a plug-in's editor in an X window, drives it with real pointer and keyboard input, and
 * takes pictures of it. Opening creates and maps the window before the plug-in gets its id, and
 * the destructor closes the editor before that window goes. Waits go through idleFor to idle,
 * which empties the host's own event queue and then lets the plug-in run. Clicks, drags and
 * keystrokes become xdotool commands run on a helper thread, so that the calling thread can keep
 * idling. Captures read the window at the size stored by opening or by the latest resize.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace vsthost
{
// A single quote cannot stand inside single quotes in the shell, so each one closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text still gives one
// empty argument, ''.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::uint32_t Screenshot::pixel(int x, int y) const
{
    // An empty picture has width and height 0, so this check also keeps its empty rgb from being
    // indexed.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Rows follow each other without padding: in a picture 100 wide, (5, 2) starts at byte (2 *
    // 100 + 5) * 3 = 615.
    const auto* p =
        &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
             3];
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
}

bool Screenshot::savePng(const std::string& path) const
{
    if (width <= 0 || height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back here with a non-zero value, which skips the block
    // and leaves ok false. Both paths then reach the clean-up below.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, &rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3]);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even when ok is false. Its result counts
    // because buffered bytes may fail to reach the disk only now.
    return std::fclose(file) == 0 && ok;
}

Screenshot Screenshot::loadPng(const std::string& path)
{
    Screenshot picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return picture;
    // libpng converts whatever the file holds to four 8-bit values per pixel; a file without
    // transparency gets an alpha of 255.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return picture;
    }
    // The size is set only after the pixels were read, so a failed load returns a picture of 0 x
    // 0.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    const std::size_t n = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    picture.rgb.resize(n * 3);
    picture.alpha.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        picture.rgb[i * 3] = rgba[i * 4];
        picture.rgb[i * 3 + 1] = rgba[i * 4 + 1];
        picture.rgb[i * 3 + 2] = rgba[i * 4 + 2];
        picture.alpha[i] = rgba[i * 4 + 3];
    }
    return picture;
}

std::unique_ptr<EditorWindow> EditorWindow::open(Plugin& plugin, std::string& error)
{
    if ((plugin.effect().flags & effFlagsHasEditor) == 0)
    {
        error = "the plug-in has no editor";
        return nullptr;
    }

    // From here on an early return runs the destructor, which releases what has been created so
    // far; opened is still false, so no effEditClose is sent.
    std::unique_ptr<EditorWindow> editor(new EditorWindow(plugin));
    editor->display = XOpenDisplay(nullptr);
    if (editor->display == nullptr)
    {
        error = "cannot open the X display";
        return nullptr;
    }

    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
    {
        error = "the plug-in gave no editor size";
        return nullptr;
    }
    editor->windowWidth = rect->right - rect->left;
    editor->windowHeight = rect->bottom - rect->top;

    auto* d = editor->display;
    const int screen = DefaultScreen(d);
    editor->window = XCreateSimpleWindow(
        d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(editor->windowWidth),
        static_cast<unsigned>(editor->windowHeight), 0, BlackPixel(d, screen), BlackPixel(d, screen));
    XStoreName(d, editor->window, "Pilkator test host");
    XSelectInput(d, editor->window, StructureNotifyMask);
    XMapWindow(d, editor->window);
    // The plug-in may use an X connection of its own. Waiting until the server has handled the
    // requests ensures that the window exists before its id is passed on.
    XSync(d, False);

    EditorWindow* self = editor.get();
    // Set before effEditOpen, so that a size the plug-in asks for while opening is followed too.
    // The handler holds a plain pointer to the editor, which is why the destructor must clear it.
    plugin.setSizeWindowHandler(
        [self](int w, int h)
        {
            if (w <= 0 || h <= 0)
                return false;
            self->resize(w, h);
            return true;
        });

    plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(editor->window));
    editor->opened = true;
    XSync(d, False);
    return editor;
}

// The order matters: the plug-in closes its editor while the parent window and the connection
// still exist, and the size handler goes before the object it points to.
EditorWindow::~EditorWindow()
{
    if (opened)
        plugin.dispatch(effEditClose);
    plugin.setSizeWindowHandler(nullptr);
    if (display != nullptr)
    {
        if (window != 0)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
}

void EditorWindow::resize(int width, int height)
{
    // The stored size changes along with the window, since capture takes its area from these
    // fields.
    windowWidth = width;
    windowHeight = height;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

int EditorWindow::screenX() const
{
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's (0, 0) to the root window gives the true place on the screen, even
    // when a window manager has put the window inside a frame.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return x;
}

int EditorWindow::screenY() const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return y;
}

void EditorWindow::idle()
{
    // The host's own window hears only of its structure; nothing to do but take the events.
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
    plugin.idle();
}

void EditorWindow::idleFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // The body runs before the time is checked, so even a duration of 0 gives one round of idling.
    do
    {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
}

// The condition is tested first, so one that already holds returns without idling, and it is
// tested once more after the last wait before the timeout counts.
bool EditorWindow::idleUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        idleFor(std::chrono::milliseconds(20));
    }
    return true;
}

Screenshot EditorWindow::capture() const
{
    Screenshot shot;
    // Requests already sent on this connection are carried out before the picture is read.
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(windowWidth),
                              static_cast<unsigned>(windowHeight), AllPlanes, ZPixmap);
    if (image == nullptr)
        return shot;

    shot.width = windowWidth;
    shot.height = windowHeight;
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
    // Scales one colour of a pixel to 0..255, whatever bits the display gives it. With mask
    // 0xf800, shift is 11 and bits is 31, so a field of 16 gives 16 * 255 / 31 = 131 and a full 31
    // gives 255. A zero mask must return early, or the search for its lowest set bit would not
    // end.
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint8_t
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const unsigned long bits = mask >> shift;
        return static_cast<std::uint8_t>(((pixel >> shift) & bits) * 255u / bits);
    };
    std::size_t i = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            shot.rgb[i++] = channel(p, image->red_mask);
            shot.rgb[i++] = channel(p, image->green_mask);
            shot.rgb[i++] = channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    return shot;
}

unsigned long EditorWindow::keyboardFocus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

std::vector<unsigned long> EditorWindow::childWindows() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0)
    {
        // With no children the pointer is null and count is 0, which gives an empty list. The
        // array belongs to Xlib and is freed after copying.
        result.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    return result;
}
bool EditorWindow::xdotool(const std::string& arguments, int settleMs, std::string* output)
{
    // xdotool waits between its steps (and for windows it searches with --sync); the plug-in's
    // events run here, on the thread that idles the editor, so it idles until xdotool is done.
    const std::string command = "xdotool " + arguments;
    // Only done is read while the runner works; status and printed are read after the join, so
    // they need no lock.
    std::atomic<bool> done{false};
    int status = -1;
    std::string printed;
    std::thread runner(
        [&]
        {
            // Reading to the end of the output keeps xdotool from blocking on a full pipe. If
            // popen fails, status stays -1 and the call returns false.
            if (FILE* pipe = ::popen(command.c_str(), "r"))
            {
                char buffer[256];
                while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                    printed += buffer;
                status = ::pclose(pipe);
            }
            done.store(true);
        });
    while (!done.load())
        idleFor(std::chrono::milliseconds(10));
    runner.join();
    idleFor(std::chrono::milliseconds(settleMs));
    if (output != nullptr)
        *output = printed;
    return status == 0;
}

// xdotool moves in screen coordinates, so the window's corner is added: with the window at (100,
// 50), a click at (20, 10) goes to (120, 60). The corner is asked for on each call, so a window
// moved since is still hit.
bool EditorWindow::click(int x, int y, int settleMs)
{
    std::ostringstream args;
    args << "mousemove " << screenX() + x << " " << screenY() + y << " sleep 0.05 click 1";
    return xdotool(args.str(), settleMs);
}

bool EditorWindow::drag(int x, int y, int toX, int toY, int settleMs)
{
    const int x0 = screenX() + x, y0 = screenY() + y;
    std::ostringstream args;
    args << "mousemove " << x0 << " " << y0 << " sleep 0.05 mousedown 1 sleep 0.05";
    constexpr int steps = 8;
    // Multiplying before dividing makes the last step land exactly on the target: from x = 10 to
    // 21 the offsets run 1, 2, 4, 5, 6, 8, 9, 11.
    for (int step = 1; step <= steps; ++step)
        args << " mousemove " << x0 + (toX - x) * step / steps << " " << y0 + (toY - y) * step / steps
             << " sleep 0.03";
    args << " mouseup 1";
    return xdotool(args.str(), settleMs);
}

bool EditorWindow::type(const std::string& text, int settleMs)
{
    // "--" ends xdotool's options, so a text that begins with "-" is typed too.
    return xdotool("type --delay 20 -- " + shellQuoted(text), settleMs);
}

bool EditorWindow::key(const std::string& name, int settleMs)
{
    // The quotes keep the name one shell word; unlike type, it is read as a key name and not as
    // text.
    return xdotool("key " + shellQuoted(name), settleMs);
}
} // namespace vsthost
