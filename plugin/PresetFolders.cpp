#include "PresetFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

PresetFolders::PresetFolders(const juce::String& product)
    : PresetFolders(product, juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory),
                    juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory))
{
}

PresetFolders::PresetFolders(const juce::String& product, const juce::File& appDataFolder)
    : PresetFolders(product, appDataFolder, appDataFolder)
{
}

PresetFolders::PresetFolders(const juce::String& product, const juce::File& appDataFolder,
                             const juce::File& userAppDataFolder)
    : applicationDataFolder(appDataFolder), userApplicationDataFolder(userAppDataFolder), productName(product)
{
    updateFolders();
}

void PresetFolders::updateFolders()
{
    baseFolder = applicationDataFolder.getChildFile("Ostermyle").getChildFile(productName);
    factoryRoot = baseFolder;
    // The shared folder is the installer's; a user can write only below their own folder.
    userRoot = userApplicationDataFolder.getChildFile("Ostermyle").getChildFile(productName);
}

static bool existsUnder(const juce::File& root, const juce::String& relativePath, juce::String& resolvedPath)
{
    resolvedPath = root.getChildFile(relativePath).getFullPathName();
    return resolvedPath.isNotEmpty() && juce::File(resolvedPath).exists();
}

bool PresetFolders::existsInUserRoot(const juce::String& relativePath, juce::String& resolvedPath) const
{
    return existsUnder(userRoot, relativePath, resolvedPath);
}

bool PresetFolders::existsInFactoryRoot(const juce::String& relativePath, juce::String& resolvedPath) const
{
    return existsUnder(factoryRoot, relativePath, resolvedPath);
}

std::unique_ptr<juce::MemoryBlock> PresetFolders::loadFile(const juce::String& path) const
{
    juce::String resolved;
    if (!existsInUserRoot(path, resolved))
        return nullptr;

    // Opened without waiting, so a FIFO cannot stall the caller (the scan runs inside the
    // host's call that creates the plug-in); the checks then apply to what was opened, not to
    // what the name pointed at a moment earlier. Devices such as /dev/zero and anything larger
    // than a preset file could ever be are refused before a byte is read.
    const int fd = ::open(resolved.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;

    std::unique_ptr<juce::MemoryBlock> block;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxFileSize)
    {
        block = std::make_unique<juce::MemoryBlock>((size_t)info.st_size);
        auto* bytes = static_cast<char*>(block->getData());
        size_t done = 0;
        while (done < block->getSize())
        {
            const ssize_t got = ::read(fd, bytes + done, block->getSize() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += (size_t)got;
        }
        // A file that shrank while it was read gives what it held; one that grew is cut at the
        // size it had, which the header check then refuses.
        block->setSize(done);
    }
    ::close(fd);
    return block;
}

// Writes the whole block and makes sure it reached the disk before anyone relies on it: the
// caller moves the file over a preset next, and without the sync a crash or power cut soon
// after could leave the preset empty where the old one was whole. Unbuffered, so that a short
// write (full disk, size limit) is seen as a failure.
static bool writeWhole(const juce::File& file, const juce::MemoryBlock& data)
{
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    const auto* bytes = static_cast<const char*>(data.getData());
    size_t done = 0;
    bool ok = true;
    while (ok && done < data.getSize())
    {
        const ssize_t put = ::write(fd, bytes + done, data.getSize() - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
            done += (size_t)put;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// After a rename the folder's entry must reach the disk too, or the new name can be lost.
static void syncFolder(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool replaceFileWithData(const juce::File& target, const juce::MemoryBlock& data)
{
    // The temporary name never matches the preset pattern, so one left behind by a crash is
    // not listed as a preset.
    const juce::File temporary =
        target.getSiblingFile("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    if (writeWhole(temporary, data) && temporary.replaceFileIn(target))
    {
        syncFolder(target.getParentDirectory());
        return true;
    }

    temporary.deleteFile();
    return false;
}

bool PresetFolders::writeFile(const juce::String& relativeFolder, const juce::String& fileName,
                              const juce::MemoryBlock& data) const
{
    juce::File folder = userRoot;
    for (const auto& part : juce::StringArray::fromTokens(relativeFolder, "/", ""))
    {
        folder = folder.getChildFile(part);
        if (folder.existsAsFile())
        {
            std::fputs("Invalid path (pathname is file)\n", stdout);
            std::fflush(stdout);
            return false;
        }
        if (!folder.exists())
            folder.createDirectory(); // a failure shows as a failed write below
    }

    return replaceFileWithData(folder.getChildFile(fileName), data);
}

bool isValidUtf8(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;

        int following = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the byte after the lead
        if (lead >= 0xc2 && lead <= 0xdf)
            following = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            following = 2;
            if (lead == 0xe0)
                low = 0xa0; // overlong below U+0800
            else if (lead == 0xed)
                high = 0x9f; // surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            following = 3;
            if (lead == 0xf0)
                low = 0x90; // overlong below U+10000
            else if (lead == 0xf4)
                high = 0x8f; // beyond U+10FFFF
        }
        else
            return false; // a continuation byte, an overlong two-byte lead or no lead at all

        if (*p < low || *p > high)
            return false;
        ++p;
        for (int i = 1; i < following; ++i, ++p)
            if (*p < 0x80 || *p > 0xbf)
                return false;
    }
    return true;
}

std::vector<FolderChild> listChildren(const juce::File& folder,
                                      const std::function<bool(const char* name, bool isFolder)>& keep)
{
    std::vector<FolderChild> children;
    if (!folder.isDirectory())
        return children;

    // Listed with the system's own calls: a name only becomes a framework string once it is
    // known to be valid UTF-8.
    const std::string folderPath = folder.getFullPathName().toStdString();
    DIR* dir = ::opendir(folderPath.c_str());
    if (dir == nullptr)
        return children;

    struct Entry
    {
        juce::String key;
        FolderChild child;
    };
    std::vector<Entry> entries;
    // The root's children are "/name", not "//name".
    const std::string prefix = folderPath == "/" ? folderPath : folderPath + "/";
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !isValidUtf8(name))
            continue;

        const std::string path = prefix + name;
        struct stat info = {};
        const bool isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!keep(name, isFolder))
            continue;

        const juce::File file(juce::String::fromUTF8(path.c_str()));
        entries.push_back({file.getFullPathName().toUpperCase(), {file, isFolder}});
    }
    ::closedir(dir);

    // Names that differ only in case can sit side by side on a case-sensitive file system;
    // the exact path then decides, so the order never depends on the directory's own order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  const int byKey = a.key.compare(b.key);
                  if (byKey != 0)
                      return byKey < 0;
                  return a.child.file.getFullPathName().compare(b.child.file.getFullPathName()) < 0;
              });

    children.reserve(entries.size());
    for (auto& e : entries)
        children.push_back(std::move(e.child));
    return children;
}

juce::Array<juce::File> listChildrenSorted(const juce::File& folder, juce::File::TypesOfFileToFind kind,
                                           const juce::String& pattern)
{
    const std::string wildcard = pattern.toStdString();
    const bool wantFolders = (kind & juce::File::findDirectories) != 0;
    const bool wantFiles = (kind & juce::File::findFiles) != 0;
    const auto children =
        listChildren(folder,
                     [&](const char* name, bool isFolder)
                     {
                         if (std::strspn(name, ".") == std::strlen(name)) // names of dots only
                             return false;
                         // The platform's file-name matching, which ignores case here.
                         return (isFolder ? wantFolders : wantFiles) &&
                                ::fnmatch(wildcard.c_str(), name, FNM_CASEFOLD) == 0;
                     });

    juce::Array<juce::File> result;
    result.ensureStorageAllocated((int)children.size());
    for (const auto& c : children)
        result.add(c.file);
    return result;
}

juce::String makeDisplayName(const juce::String& name, bool keepPrefix)
{
    juce::String text = name;
    if (!keepPrefix)
    {
        const int underscore = name.indexOfChar('_');
        if (underscore < 0)
            return "Unknown name";
        text = name.substring(underscore + 1);
    }

    const int lastDot = text.lastIndexOfChar('.');
    if (lastDot < 0)
        return text;
    return text.substring(0, lastDot).removeCharacters(".");
}
