// The framework's X11 declarations (its window system, the Xlib functions it loads) come with
// its header only when asked for, before anything includes it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostKeyboardFocus.h"

#include <algorithm>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
namespace
{
using juce::X11Symbols;
using juce::XWindowSystem;
using juce::XWindowSystemUtilities::ScopedXLock;

::Display* display()
{
    auto* windowSystem = XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

::Window windowOf(juce::ComponentPeer& peer)
{
    return (::Window)(juce::pointer_sized_uint)peer.getNativeHandle();
}

// The framework stamps its focus requests for a window with the window's _NET_WM_USER_TIME,
// and X ignores a request stamped earlier than the last change of focus. Time 1 is the earliest
// there is (0 means "now"): the server's clock counts from the machine's start, so every focus
// change of a running desktop is later, and the framework's requests come to nothing.
void stampFocusRequestsStale(::Display* d, ::Window window)
{
    const long earliest = 1;
    ScopedXLock lock;
    X11Symbols::getInstance()->xChangeProperty(
        d, window, juce::XWindowSystemUtilities::Atoms::getCreating(d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(&earliest), 1);
    X11Symbols::getInstance()->xFlush(d);
}

struct TreeNode
{
    ::Window root = 0, parent = 0;
    std::vector<::Window> children;
    bool ok = false;
};

TreeNode queryTree(::Display* d, ::Window window)
{
    TreeNode node;
    ::Window* children = nullptr;
    unsigned int count = 0;
    node.ok =
        X11Symbols::getInstance()->xQueryTree(d, window, &node.root, &node.parent, &children, &count) != 0;
    if (children != nullptr)
    {
        node.children.assign(children, children + count);
        X11Symbols::getInstance()->xFree(children);
    }
    return node;
}

// Whether X lists candidate as window, as one of the windows it lies in, or as a child of one of
// these (where a host keeps a window of its own for the focus, as GTK does, or a top-level
// window): a window X has just listed exists, and may be given the focus without an error,
// which a host's error handler could answer by ending the host.
bool isListedAround(::Display* d, ::Window window, ::Window candidate)
{
    for (::Window w = window; w != 0;)
    {
        if (w == candidate)
            return true;
        const TreeNode node = queryTree(d, w);
        if (!node.ok)
            return false;
        if (std::find(node.children.begin(), node.children.end(), candidate) != node.children.end())
            return true;
        w = w == node.root ? 0 : node.parent;
    }
    return false;
}

// X refuses the focus to a window that is not shown (with an error, which a host could answer
// by ending itself): the window is looked at first.
bool isViewable(::Display* d, ::Window window)
{
    XWindowAttributes attributes{};
    return X11Symbols::getInstance()->xGetWindowAttributes(d, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Whether focus, as XGetInputFocus gives it, is window or lies inside it. None and PointerRoot
// are no windows to look up.
bool isInside(::Window window, ::Window focus)
{
    return focus != None && focus != PointerRoot &&
           XWindowSystem::getInstance()->isParentWindowOf(window, focus);
}
} // namespace

HostKeyboardGuard::HostKeyboardGuard(juce::Component& shownComponent)
    : juce::ComponentMovementWatcher(&shownComponent), shown(shownComponent)
{
    componentPeerChanged();
}

void HostKeyboardGuard::componentPeerChanged()
{
    auto* d = display();
    if (auto* peer = shown.getPeer(); peer != nullptr && d != nullptr)
        stampFocusRequestsStale(d, windowOf(*peer));
}

HostKeyboardTextEditor::~HostKeyboardTextEditor()
{
    // Destroyed while edited, the framework tells the field of no loss.
    giveHostKeyboardBack();
}

void HostKeyboardTextEditor::mouseDown(const juce::MouseEvent& e)
{
    // The framework tried to give the field the keyboard just before this and, with the focus
    // request ignored, could not: the field takes X's focus itself, then the framework's.
    if (!hasKeyboardFocus(false) && isEnabled())
    {
        takeHostKeyboard();
        grabKeyboardFocus();
    }
    juce::TextEditor::mouseDown(e);
}

void HostKeyboardTextEditor::focusLost(FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
    giveHostKeyboardBack();
}

void HostKeyboardTextEditor::takeHostKeyboard()
{
    auto* peer = getPeer();
    auto* d = display();
    if (peer == nullptr || d == nullptr)
        return;

    const ::Window window = windowOf(*peer);
    auto* x = X11Symbols::getInstance();
    ScopedXLock lock;
    if (!isViewable(d, window))
        return;
    ::Window focus = 0;
    int revert = 0;
    x->xGetInputFocus(d, &focus, &revert);
    if (!isInside(window, focus))
    {
        windowBefore = focus;
        revertBefore = revert;
    }
    else if (!holding || ownWindow != window)
    {
        // Already in the window, put there by someone else: it goes back to the host's window.
        windowBefore = queryTree(d, window).parent;
        revertBefore = RevertToParent;
    }
    holding = true;
    ownWindow = window;
    x->xSetInputFocus(d, window, RevertToParent, CurrentTime);
    x->xFlush(d);
}

// Only while the focus is still in the field's window: then that window, and every window it
// lies in, still exists and is shown. The window that had the focus before gets it back when X
// still lists and shows it, or when it was no window at all (None, PointerRoot); otherwise the
// window the field's window lies in, the host's, stands in for it.
void HostKeyboardTextEditor::giveHostKeyboardBack()
{
    if (!holding)
        return;
    holding = false;
    auto* d = display();
    if (d == nullptr)
        return;

    auto* x = X11Symbols::getInstance();
    ScopedXLock lock;
    ::Window focus = 0;
    int revert = 0;
    x->xGetInputFocus(d, &focus, &revert);
    if (!isInside(ownWindow, focus))
        return; // taken by someone else meanwhile: left there

    ::Window target = windowBefore;
    int targetRevert = revertBefore;
    if (target != None && target != PointerRoot &&
        !(isListedAround(d, ownWindow, target) && isViewable(d, target)))
    {
        target = queryTree(d, ownWindow).parent;
        targetRevert = RevertToParent;
        if (target == 0)
            return;
    }
    x->xSetInputFocus(d, target, targetRevert, CurrentTime);
    x->xFlush(d);
}

#else

HostKeyboardGuard::HostKeyboardGuard(juce::Component& shownComponent)
    : juce::ComponentMovementWatcher(&shownComponent), shown(shownComponent)
{
}

void HostKeyboardGuard::componentPeerChanged() {}

HostKeyboardTextEditor::~HostKeyboardTextEditor() = default;

void HostKeyboardTextEditor::mouseDown(const juce::MouseEvent& e)
{
    juce::TextEditor::mouseDown(e);
}

void HostKeyboardTextEditor::focusLost(FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
}

void HostKeyboardTextEditor::takeHostKeyboard() {}

void HostKeyboardTextEditor::giveHostKeyboardBack() {}

#endif
