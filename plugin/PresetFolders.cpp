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
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

PresetFolders::PresetFolders(const juce::String& product)
    : PresetFolders(product, juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory),
                    perUserApplicationDataFolder())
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
    // Without one, the framework would resolve the children of an empty path against the
    // working directory: there is no user root then.
    userRoot = userApplicationDataFolder == juce::File()
                   ? juce::File()
                   : userApplicationDataFolder.getChildFile("Ostermyle").getChildFile(productName);
}

static bool existsUnder(const juce::File& root, const juce::String& relativePath, juce::String& resolvedPath)
{
    if (relativePath.startsWithChar('/'))
        resolvedPath = juce::File(relativePath).getFullPathName();
    else if (root == juce::File())
        resolvedPath = {};
    else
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

static juce::String systemError(int error)
{
    return juce::String(std::strerror(error));
}

std::unique_ptr<juce::MemoryBlock> PresetFolders::loadFile(const juce::String& path,
                                                           juce::String* failure) const
{
    const auto fail = [failure](const juce::String& reason) -> std::unique_ptr<juce::MemoryBlock>
    {
        if (failure != nullptr)
            *failure = reason;
        return nullptr;
    };

    juce::String resolved;
    if (!existsInUserRoot(path, resolved))
        return fail(systemError(ENOENT));

    // Opened without waiting, so a FIFO cannot stall the caller (the scan runs inside the
    // host's call that creates the plug-in); the checks then apply to what was opened, not to
    // what the name pointed at a moment earlier. Devices such as /dev/zero and anything larger
    // than a preset file could ever be are refused before a byte is read.
    const int fd = ::open(resolved.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));

    std::unique_ptr<juce::MemoryBlock> block;
    juce::String reason;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        reason = systemError(errno);
    else if (!S_ISREG(info.st_mode))
        reason = S_ISDIR(info.st_mode) ? systemError(EISDIR) : juce::String("Not a regular file");
    else if (info.st_size > maxFileSize)
        reason = systemError(EFBIG);
    else
    {
        block = std::make_unique<juce::MemoryBlock>((size_t)info.st_size);
        auto* bytes = static_cast<char*>(block->getData());
        size_t done = 0;
        while (done < block->getSize())
        {
            const ssize_t got = ::read(fd, bytes + done, block->getSize() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                reason = systemError(errno);
            if (got <= 0)
                break;
            done += (size_t)got;
        }
        // A file that shrank while it was read gives what it held; one that grew is cut at the
        // size it had, which the header check then refuses.
        block->setSize(done);
        if (reason.isNotEmpty())
            block.reset();
    }
    ::close(fd);
    return block != nullptr ? std::move(block) : fail(reason);
}

// Writes the whole block to a file just created and makes sure it reached the disk before
// anyone relies on it: the caller moves the file over a preset next, and without the sync a
// crash or power cut soon after could leave the preset empty where the old one was whole.
// Unbuffered, so that a short write (full disk, size limit) is seen as a failure.
static juce::Result writeWhole(int fd, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    size_t done = 0;
    int error = 0;
    while (error == 0 && done < data.getSize())
    {
        const ssize_t put = ::write(fd, bytes + done, data.getSize() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            error = errno;
        else if (put == 0)
            error = EIO;
        else
            done += (size_t)put;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? juce::Result::ok() : juce::Result::fail(systemError(error));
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

juce::Result replaceFileWithData(const juce::File& target, const juce::MemoryBlock& data)
{
    // A short name of its own beside the target, created exclusively so that no other writer
    // shares it. It never matches the preset pattern, so one left behind by a crash is not
    // listed as a preset; and its length does not grow with the target's, whose name may take
    // all the room the file system allows.
    const juce::File folder = target.getParentDirectory();
    juce::File temporary;
    int fd = -1;
    int error = EEXIST;
    juce::Random random;
    for (int attempt = 0; attempt < 32 && fd < 0 && error == EEXIST; ++attempt)
    {
        temporary = folder.getChildFile(
            ".pilk-" + juce::String::toHexString(random.nextInt()).paddedLeft('0', 8) + ".tmp");
        fd = ::open(temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        error = fd < 0 ? errno : 0;
    }
    if (fd < 0)
        return juce::Result::fail(systemError(error));

    auto result = writeWhole(fd, data);
    if (result.wasOk() &&
        ::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        result = juce::Result::fail(systemError(errno));

    if (result.wasOk())
        syncFolder(folder);
    else
        ::unlink(temporary.getFullPathName().toRawUTF8());
    return result;
}

// Creates folder and whatever is missing above it. The framework's own createDirectory would
// answer "File exists" where a file stands in the way; the system's word for that is ENOTDIR.
static juce::Result makeFolder(const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();
    if (folder.exists())
        return juce::Result::fail(systemError(ENOTDIR));
    const auto parent = folder.getParentDirectory();
    if (parent == folder)
        return juce::Result::fail(systemError(ENOENT));
    const auto above = makeFolder(parent);
    if (above.failed())
        return above;
    if (::mkdir(folder.getFullPathName().toRawUTF8(), 0777) != 0 && errno != EEXIST)
        return juce::Result::fail(systemError(errno));
    return folder.isDirectory() ? juce::Result::ok() : juce::Result::fail(systemError(ENOTDIR));
}

juce::Result PresetFolders::writeFile(const juce::String& relativeFolder, const juce::String& fileName,
                                      const juce::MemoryBlock& data) const
{
    if (userRoot == juce::File())
        return juce::Result::fail(noUserFolderReason);

    juce::File folder = userRoot;
    for (const auto& part : juce::StringArray::fromTokens(relativeFolder, "/", ""))
    {
        folder = folder.getChildFile(part);
        if (folder.existsAsFile())
        {
            std::fputs("Invalid path (pathname is file)\n", stdout);
            std::fflush(stdout);
            return juce::Result::fail(systemError(ENOTDIR));
        }
    }

    const auto made = makeFolder(folder);
    if (made.failed())
        return made;
    return replaceFileWithData(folder.getChildFile(fileName), data);
}

juce::File perUserApplicationDataFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != 0)
    {
        if (*home != '/' || !isValidUtf8(home))
            return {};
        return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    }

    // The framework takes an empty HOME as the file system's root; the system's own programs
    // take the password entry's home, as for an unset one.
    const std::string entryHome = passwordEntryHome();
    if (entryHome.empty() || entryHome[0] != '/' || !isValidUtf8(entryHome.c_str()))
        return {};
    return juce::File(juce::String::fromUTF8(entryHome.c_str())).getChildFile(".config");
}

std::string passwordEntryHome()
{
    struct passwd entry
    {
    };
    std::vector<char> buffer(16384);
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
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
