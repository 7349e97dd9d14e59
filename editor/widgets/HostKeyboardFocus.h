#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// X's keyboard focus for a plug-in's window inside a host's window. The host keeps the keyboard
// while the user works the controls; only a text field being edited takes it, and gives it back.
//
// Two faults of the framework's X11 peer (Debian's JUCE 7.0.5) are worked around here:
// - At every button press in its window the peer asks X for the keyboard focus (its button
//   handler calls toFront (true)), so any click on a knob took the host's keys away.
// - A window manager that focuses the host's window again at each click (openbox does, by its
//   default Focus action on a press) moves the focus out of the plug-in's window and, through
//   the peer's own request, back in at every click. When the peer hears of the focus coming
//   back, it hands the keyboard to the component that had it when the focus went out (a
//   scrolling list of the preset manager), over the text field the click has just focused and
//   without telling the field: the typed keys went to the list and were lost.
// HostKeyboardGuard keeps the peer's requests from moving the focus; HostKeyboardTextEditor
// takes the focus itself while it is edited, so no other component ever holds the keyboard in
// the window and the peer has nothing else to hand it to. Elsewhere than on X11 both are plain.

// Keeps the framework from moving X's keyboard focus into the window that shows a component
// (the editor), for as long as the component lives and whichever window shows it.
class HostKeyboardGuard : private juce::ComponentMovementWatcher
{
public:
    explicit HostKeyboardGuard(juce::Component& shown);

private:
    void componentPeerChanged() override;
    void componentMovedOrResized(bool, bool) override {}
    void componentVisibilityChanged() override {}

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    juce::Component& shown;
};

// A text editor that takes X's keyboard focus from the host when the user clicks into it, and
// gives it back to the window that had it when the editing ends (the focus moves elsewhere, the
// field is removed or destroyed), unless something else has taken the focus meanwhile.
class HostKeyboardTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;
    ~HostKeyboardTextEditor() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void focusLost(FocusChangeType cause) override;

private:
    void takeHostKeyboard();
    void giveHostKeyboardBack();

    // While the field holds the focus: its window, and the focus window and revert mode before.
    bool holding = false;
    unsigned long ownWindow = 0;
    unsigned long windowBefore = 0;
    int revertBefore = 0;
};
