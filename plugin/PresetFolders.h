#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the preset files live. The factory categories lie under the platform's shared
// application-data folder / "Ostermyle" / product, where the installer puts them and which
// ordinary users can only read (/opt on Linux). The user's own presets lie under the per-user
// application-data folder / "Ostermyle" / product (~/.config on Linux), so that saving works
// for every user: userRoot is that folder, and every user file is written under it; relative
// paths are resolved against it.
//
// Without a per-user folder (userApplicationDataFolder empty: no usable home, see
// perUserApplicationDataFolder) there is no userRoot: nothing is read or written through a
// relative path, and every write fails with noUserFolderReason.
//
// Immutable after construction, so one instance may be read from any thread.
class PresetFolders
{
public:
    // The platform's folders.
    explicit PresetFolders(const juce::String& productName);
    // One folder that stands for both the shared and the per-user application-data folder:
    // tests hand in a throw-away tree so they never touch the real ones.
    PresetFolders(const juce::String& productName, const juce::File& applicationDataFolder);
    PresetFolders(const juce::String& productName, const juce::File& applicationDataFolder,
                  const juce::File& userApplicationDataFolder);

    static constexpr const char* noUserFolderReason = "No home folder: HOME is not an absolute path";

    // Derives baseFolder, userRoot and factoryRoot again. Creates nothing on disk.
    void updateFolders();

    // resolvedPath := the full path of the root's child relativePath (an absolute path stays
    // as it is, an empty one is the root itself); true when something exists there.
    bool existsInUserRoot(const juce::String& relativePath, juce::String& resolvedPath) const;
    bool existsInFactoryRoot(const juce::String& relativePath, juce::String& resolvedPath) const;

    // The whole file, or null when nothing readable is there: a folder, a device, a FIFO or
    // a file larger than maxFileSize (a preset file is 60 or 76 bytes). When failure is
    // given, it receives a one-line reason for a null result.
    std::unique_ptr<juce::MemoryBlock> loadFile(const juce::String& path,
                                                juce::String* failure = nullptr) const;
    static constexpr juce::int64 maxFileSize = 64 * 1024;

    // Writes data to userRoot / relativeFolder / fileName, creating the folders on the way,
    // through replaceFileWithData. When part of the folder path exists as a file, prints
    // "Invalid path (pathname is file)" and writes nothing. A failure carries the system's
    // one-line reason ("Permission denied", "No space left on device").
    juce::Result writeFile(const juce::String& relativeFolder, const juce::String& fileName,
                           const juce::MemoryBlock& data) const;

    juce::File applicationDataFolder;     // shared: the factory presets
    juce::File userApplicationDataFolder; // per user: the user presets
    juce::String productName;
    juce::File baseFolder;
    juce::File userRoot;
    juce::File factoryRoot;
};

// The per-user application-data folder (~/.config), under the home that HOME names or, when
// HOME is unset or empty, under the password entry's home. An empty juce::File when that home
// is not an absolute path: a relative one would put the user's presets under whatever folder
// the host runs in, and an empty one at the file system's root.
juce::File perUserApplicationDataFolder();

// The home folder of the password entry of the user the process runs as, in bytes as the
// system gives it; empty when there is none.
std::string passwordEntryHome();

// Puts data into target so that target is never seen half written: the bytes go to a
// temporary file beside it, which then takes target's place. Every step is checked; when one
// fails, the temporary file is removed, an existing target stays exactly as it was, and the
// result carries the system's one-line reason. The temporary file's name is short and fixed
// in length, so it fits wherever target's own name does.
juce::Result replaceFileWithData(const juce::File& target, const juce::MemoryBlock& data);

// The direct children of folder of one kind (juce::File::findDirectories or findFiles) whose
// names match pattern, hidden ones included, in file-name order ignoring case. A name that is
// not valid UTF-8 is left out: no framework string can hold it.
juce::Array<juce::File> listChildrenSorted(const juce::File& folder, juce::File::TypesOfFileToFind kind,
                                           const juce::String& pattern);

// One child of a folder, as listChildren finds it.
struct FolderChild
{
    juce::File file;
    bool isFolder; // a link counts as what it points to, one that points nowhere as a file
};

// The direct children of folder that keep accepts, in file-name order ignoring case; "." and
// ".." are never listed. keep sees each name as it is on disk, in bytes, and only once it is
// known to be valid UTF-8: any other name is left out before a framework string is made of it.
// listChildrenSorted lists through it; so does the preset file browser.
std::vector<FolderChild> listChildren(const juce::File& folder,
                                      const std::function<bool(const char* name, bool isFolder)>& keep);

// Strict UTF-8: no overlong forms, no UTF-16 surrogates, nothing beyond U+10FFFF, no character
// cut short. The framework's conversion to its strings trusts its input and overruns its
// buffers on anything else, so bytes from the system (file names, paths) pass this first.
bool isValidUtf8(const char* text);

// The name shown for a preset or category file or folder. Without keepPrefix the sort prefix
// up to the first "_" goes ("Unknown name" when there is none); then the last dot with what
// follows goes, and any other dot is removed.
juce::String makeDisplayName(const juce::String& name, bool keepPrefix);
