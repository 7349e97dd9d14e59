#pragma once

#include <PresetFolders.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The file browser of the preset file dialogs where the desktop has no dialog of its own: a
// folder box with the usual places and the folders visited, a button up to the parent, the
// folder's sub-folders and matching files, and a box for a file's name or a whole path.
//
// Laid out and worked like the framework's FileBrowserComponent, which it replaces: that one
// lists folders with the framework's directory iterator and file filter, which turn every
// name into a framework string, and on a name that is not valid UTF-8 ("caf\xe9") they read
// and write past their buffers. Here folders are listed with the preset store's own listing
// (listChildren), which leaves such names out before any string is made of them. Hidden
// entries are not shown, as there. It lists on the message thread, when a folder is entered.
class PresetFileBrowser : public juce::Component, private juce::ListBoxModel
{
public:
    // filePatterns: wildcards separated by ";" or ",", as the framework's chooser takes them;
    // they match file names ignoring case, as the preset store's listing does. The browser
    // opens in initialFolder.
    PresetFileBrowser(bool saveMode, const juce::String& filePatterns, const juce::File& initialFolder);
    ~PresetFileBrowser() override;

    // The host's working directory, where the framework's browser opens too, when it can be
    // named; otherwise the home folder.
    static juce::File defaultFolder();

    bool isSaveMode() const { return save; }
    // "Save" or "Open".
    juce::String getActionVerb() const;

    const juce::File& getRoot() const { return root; }
    // Lists folder and shows it; a folder that cannot be read shows empty.
    void setRoot(const juce::File& folder);
    void goUp();

    // Puts a name (or a path) into the file-name box and highlights that file if listed.
    void setFileName(const juce::String& name);
    // The box in which a file's name or a whole path is typed.
    juce::TextEditor& getFileNameBox() { return nameBox; }
    // The file the file-name box names, in the shown folder.
    juce::File getSelectedFile() const;
    // Whether that may be chosen: not a folder, and when opening, a file that exists.
    bool currentFileIsValid() const;
    bool isFileSuitable(const juce::File& file) const;

    // What the list shows, in its order.
    const std::vector<FolderChild>& getListedChildren() const { return listed; }

    // The file-name box's text changed, or a row was picked.
    std::function<void()> onSelectionChanged;
    // A file was double-clicked, or Return pressed on it in the list or the file-name box.
    std::function<void(const juce::File&)> onFileChosen;

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int lastRowSelected) override;

    // A double click on a row: into a folder, or a file chosen.
    void open(const juce::File& file, bool isFolder);
    // Return in the file-name box: a path goes to its folder with the file's name left in the
    // box, a folder's name goes into the folder, a file's name chooses the file.
    void nameEntered();
    void pathBoxChanged();
    void addRecentPath(const juce::File& folder);
    void notifySelection();
    // name, in bytes, against the file patterns, ignoring case.
    bool matchesPatterns(const char* name) const;

    const bool save;
    juce::StringArray patterns;
    juce::File root;
    std::vector<FolderChild> listed;

    juce::ComboBox pathBox{"path"};
    juce::StringArray placePaths; // the folders behind the path box's first items
    std::unique_ptr<juce::Button> goUpButton;
    juce::ListBox list{"Files", this};
    juce::TextEditor nameBox;
    juce::Label nameLabel{"f", "file:"};

    JUCE_DECLARE_NON_COPYABLE(PresetFileBrowser)
};
