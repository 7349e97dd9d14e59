/*
 * Keeps one shown folder with its filtered children, and resolves what the file-name box holds
 * against that folder. A change of folder ends in setRoot, whether it starts from the path box,
 * the up button, a row or a typed path, and setRoot brings the list, path box and up button into
 * line. Row numbers are indices into listed, so a new listing must be followed by an update of the
 * list box. Picking a file row only fills the name box; a double click or Return on a row passes
 * through open, which enters a folder or reports the file.
 */
#include "PresetFileBrowser.h"

#include <cerrno>
#include <vector>

#include <fnmatch.h>
#include <unistd.h>

PresetFileBrowser::PresetFileBrowser(bool saveMode, const juce::String& filePatterns,
                                     const juce::File& initialFolder)
    : save(saveMode)
{
    // Trimming turns "*.a; *.b" into "*.a" and "*.b"; untrimmed, the second would match only names
    // that begin with a space.
    patterns = juce::StringArray::fromTokens(filePatterns, ";,", "\"");
    patterns.trim();
    patterns.removeEmptyStrings();
    // Without a pattern matchesPatterns refuses every file, so an empty list is made to mean all
    // files.
    if (patterns.isEmpty())
        patterns.add("*");

    addAndMakeVisible(pathBox);
    pathBox.setEditableText(true);
    // The places the framework's browser offers on Linux; the folders visited follow them.
    const std::pair<juce::String, juce::File> places[] = {
        {"/", juce::File("/")},
        {"Home folder", juce::File::getSpecialLocation(juce::File::userHomeDirectory)},
        {"Desktop", juce::File::getSpecialLocation(juce::File::userDesktopDirectory)},
    };
    for (const auto& [name, folder] : places)
    {
        placePaths.add(folder.getFullPathName());
        // The id is the size after the add, so the places get 1, 2 and 3, and pathBoxChanged finds
        // the folder at id - 1. The combo box keeps 0 for no selection.
        pathBox.addItem(name, placePaths.size());
    }
    pathBox.addSeparator();
    pathBox.onChange = [this] { pathBoxChanged(); };

    goUpButton.reset(getLookAndFeel().createFileBrowserGoUpButton());
    addAndMakeVisible(*goUpButton);
    goUpButton->onClick = [this] { goUp(); };
    goUpButton->setTooltip("Go up to parent directory");

    addAndMakeVisible(list);
    list.setOutlineThickness(1);

    addAndMakeVisible(nameBox);
    nameBox.setMultiLine(false);
    nameBox.setSelectAllWhenFocused(true);
    nameBox.setColour(juce::TextEditor::backgroundColourId,
                      findColour(juce::FileBrowserComponent::filenameBoxBackgroundColourId));
    nameBox.onTextChange = [this] { notifySelection(); };
    nameBox.onReturnKey = [this] { nameEntered(); };
    addAndMakeVisible(nameLabel);
    nameLabel.attachToComponent(&nameBox, true);

    // Comes last because setRoot uses the list, the path box and goUpButton, which must exist by
    // then.
    setRoot(initialFolder);
}

PresetFileBrowser::~PresetFileBrowser()
{
    // The list's model is this object, so it is detached before the members go and cannot call
    // into a half-destroyed browser.
    list.setModel(nullptr);
}

juce::File PresetFileBrowser::defaultFolder()
{
    // The framework reads the working directory into a string without a check, which runs
    // past its buffer when the folder's name is not UTF-8; such a folder is left for home.
    std::vector<char> buffer(1024);
    // The buffer doubles from 1024 bytes while the path does not fit; 1 MiB still passes the
    // limit, so the last try is with 2 MiB. Another error, such as a deleted working directory,
    // gives home at once.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        buffer.resize(buffer.size() * 2);
    }
    // Linux can report a folder outside the process's root with "(unreachable)" in front, which is
    // no absolute path.
    if (buffer[0] != '/' || !isValidUtf8(buffer.data()))
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    return juce::File(juce::String::fromUTF8(buffer.data()));
}

juce::String PresetFileBrowser::getActionVerb() const
{
    return save ? "Save" : "Open";
}

void PresetFileBrowser::setRoot(const juce::File& folder)
{
    root = folder;
    listed = listChildren(root,
                          [this](const char* name, bool isFolder)
                          {
                              if (name[0] == '.')
                                  return false;
                              // Folders skip the patterns, or with "*.a" no sub-folder could be
                              // entered from the list.
                              return isFolder || matchesPatterns(name);
                          });
    // Cleared before the update, so a row number from the old folder never highlights a different
    // child of the new one.
    list.deselectAllRows();
    list.updateContent();
    list.getVerticalScrollBar().setCurrentRangeStart(0);
    list.repaint();

    const juce::String path = root.getFullPathName().isEmpty() ? "/" : root.getFullPathName();
    addRecentPath(root);
    // A notification would run pathBoxChanged, which would call setRoot again.
    pathBox.setText(path, juce::dontSendNotification);
    const juce::File parent = root.getParentDirectory();
    // The top folder is its own parent, so the button is disabled there.
    goUpButton->setEnabled(parent.isDirectory() && parent != root);
}

void PresetFileBrowser::addRecentPath(const juce::File& folder)
{
    const juce::String path = folder.getFullPathName();
    // Places are compared by path here, because their items show labels such as "Home folder" that
    // the loop below would not match.
    if (path.isEmpty() || placePaths.contains(path))
        return;
    for (int i = 0; i < pathBox.getNumItems(); ++i)
        if (pathBox.getItemText(i) == path)
            return;
    // After the three places the first visited folder gets id 5, the next 6. Less 1, these lie
    // past the end of placePaths, so pathBoxChanged goes by the item's text.
    pathBox.addItem(path, pathBox.getNumItems() + 2);
}

void PresetFileBrowser::goUp()
{
    setRoot(root.getParentDirectory());
}

void PresetFileBrowser::pathBoxChanged()
{
    const juce::String text = pathBox.getText().trim().unquoted();
    if (text.isEmpty())
        return;
    // Typed text has id 0 and gives -1, which fails the range check and is handled as a path.
    const int place = pathBox.getSelectedId() - 1;
    if (juce::isPositiveAndBelow(place, placePaths.size()) && placePaths[place].isNotEmpty())
    {
        setRoot(juce::File(placePaths[place]));
        return;
    }

    // A typed path: the nearest folder on the way up from it. A relative one is taken from
    // the shown folder (the framework would take it from the working directory).
    juce::File f = root.getChildFile(text);
    for (;;)
    {
        if (f.isDirectory())
        {
            setRoot(f);
            return;
        }
        // The top folder's parent is itself, which ends the climb if no folder was found.
        if (f.getParentDirectory() == f)
            return;
        f = f.getParentDirectory();
    }
}

void PresetFileBrowser::setFileName(const juce::String& name)
{
    nameBox.setText(name, true);
    const juce::File file = root.getChildFile(name);
    for (int i = 0; i < (int)listed.size(); ++i)
        if (listed[(size_t)i].file == file)
        {
            // For a file this runs selectedRowsChanged, which writes the file's bare name into the
            // box.
            list.selectRow(i);
            return;
        }
    list.deselectAllRows();
}

juce::File PresetFileBrowser::getSelectedFile() const
{
    // An absolute path in the box replaces root, and an empty box gives root itself, which
    // currentFileIsValid then refuses as a folder.
    return root.getChildFile(nameBox.getText());
}

bool PresetFileBrowser::currentFileIsValid() const
{
    const juce::File f = getSelectedFile();
    if (f.isDirectory())
        return false;
    return save || f.exists();
}

bool PresetFileBrowser::isFileSuitable(const juce::File& file) const
{
    return matchesPatterns(file.getFileName().toRawUTF8());
}

bool PresetFileBrowser::matchesPatterns(const char* name) const
{
    for (const auto& p : patterns)
        if (::fnmatch(p.toRawUTF8(), name, FNM_CASEFOLD) == 0)
            return true;
    return false;
}

void PresetFileBrowser::nameEntered()
{
    const juce::String text = nameBox.getText();
    const juce::File f = root.getChildFile(text);
    if (text.containsChar('/'))
    {
        if (f.isDirectory())
        {
            setRoot(f);
            nameBox.setText({});
        }
        else
        {
            // setRoot goes first, since setFileName looks the name up in the new folder's listing.
            // With /p shown, "sub/a.x" shows /p/sub and leaves "a.x" in the box; a second Return
            // chooses it.
            setRoot(f.getParentDirectory());
            setFileName(f.getFileName());
        }
        return;
    }
    open(f, f.isDirectory());
}

// file must not refer into listed, which setRoot replaces.
void PresetFileBrowser::open(const juce::File& file, bool isFolder)
{
    if (isFolder)
    {
        setRoot(file);
        nameBox.setText({});
        return;
    }
    // The box names what is chosen, also after a double click on a row not picked before.
    if (getSelectedFile() != file)
        nameBox.setText(file.getFileName(), false);
    // The box has to agree with file by now: BrowserWindow ignores the argument and asks
    // getSelectedFile.
    if (onFileChosen)
        onFileChosen(file);
}

void PresetFileBrowser::notifySelection()
{
    if (onSelectionChanged)
        onSelectionChanged();
}

void PresetFileBrowser::resized()
{
    // As the framework lays out its browser.
    constexpr int x = 8, controlsHeight = 22, upButtonWidth = 50;
    // At 600 by 424, w is 584: the path box spans 8 to 536, the up button 542 to 592, the list
    // runs from 30 to 394, and the name box from 398 to 420. The 50 pixels left of the name box
    // hold its attached label.
    const int w = getWidth() - 2 * x;
    pathBox.setBounds(x, 4, w - upButtonWidth - 6, controlsHeight);
    goUpButton->setBounds(x + w - upButtonWidth, 4, upButtonWidth, controlsHeight);
    const int listY = 4 + controlsHeight + 4;
    list.setBounds(x, listY, w, getHeight() - listY - (controlsHeight + 8));
    nameBox.setBounds(x + 50, list.getBottom() + 4, w - 50, controlsHeight);
}

int PresetFileBrowser::getNumRows()
{
    return (int)listed.size();
}

void PresetFileBrowser::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The list box also paints rows past the last one to fill its height.
    if (!juce::isPositiveAndBelow(row, (int)listed.size()))
        return;
    const FolderChild& child = listed[(size_t)row];
    using Ids = juce::DirectoryContentsDisplayComponent;
    if (selected)
        g.fillAll(findColour(Ids::highlightColourId));

    constexpr int iconWidth = 32;
    auto& lookAndFeel = getLookAndFeel();
    if (const juce::Drawable* icon =
            child.isFolder ? lookAndFeel.getDefaultFolderImage() : lookAndFeel.getDefaultDocumentFileImage())
        icon->drawWithin(g, juce::Rectangle<float>(2.0f, 2.0f, iconWidth - 4.0f, (float)height - 4.0f),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);

    g.setColour(findColour(selected ? Ids::highlightedTextColourId : Ids::textColourId));
    g.setFont((float)height * 0.7f);
    g.drawFittedText(child.file.getFileName(), iconWidth, 0, width - iconWidth, height,
                     juce::Justification::centredLeft, 1);
}

// A file picked in the list puts its name into the box; a folder is only entered.
void PresetFileBrowser::selectedRowsChanged(int lastRowSelected)
{
    // Clearing the selection arrives here as row -1 and leaves the typed name alone.
    if (!juce::isPositiveAndBelow(lastRowSelected, (int)listed.size()))
        return;
    const FolderChild& child = listed[(size_t)lastRowSelected];
    if (child.isFolder)
        return;
    // Set silently, as the listener is told directly on the next line and would otherwise hear of
    // one pick twice.
    nameBox.setText(child.file.getFileName(), false);
    notifySelection();
}

void PresetFileBrowser::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    returnKeyPressed(row);
}

void PresetFileBrowser::returnKeyPressed(int lastRowSelected)
{
    if (!juce::isPositiveAndBelow(lastRowSelected, (int)listed.size()))
        return;
    const FolderChild child = listed[(size_t)lastRowSelected]; // entering a folder lists anew
    open(child.file, child.isFolder);
}
