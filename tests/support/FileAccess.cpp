/*
 * Gives a file the access that permission bits describe and reports whether that worked. On
 * Windows it builds an access list for the current user and Everyone, puts it on the file, then
 * reads it back to see whether Everyone's access is as asked. Elsewhere the bits go straight to
 * Qt.
 */
#include "support/FileAccess.h"

#ifdef _WIN32
#include <QDir>
#include <aclapi.h>
#include <memory>
#include <vector>
#include <windows.h>
#endif

#ifdef _WIN32
namespace {

// Whether the file's access list, as read back, grants Everyone anything.
bool EveryoneMay(const wchar_t* path, PSID everyone) {
    // Points into the descriptor once the call succeeds, so only the descriptor is freed, and not
    // before the loop is done.
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // A file without an access list is open to everyone, unlike one with an empty list, which
    // grants nothing.
    bool granted = !list;
    for (DWORD i = 0; list && i < list->AceCount && !granted; ++i) {
        ACE_HEADER* entry = nullptr;
        granted = GetAce(list, i, reinterpret_cast<void**>(&entry)) &&
                  entry->AceType == ACCESS_ALLOWED_ACE_TYPE &&
                  EqualSid(reinterpret_cast<PSID>(
                               &reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart),
                           everyone);
    }
    LocalFree(descriptor);
    return granted;
}

} // namespace

bool SetFileAccess(const QString& path, QFile::Permissions permissions) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    // Called without a buffer only to learn the size needed; a size left at 0 counts as failure
    // below.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // Holds the user's SID as well as the structure pointing to it, so it must outlive the entries
    // built from it.
    auto user = std::make_unique<BYTE[]>(size);
    const bool known = size && GetTokenInformation(token, TokenUser, user.get(), size, &size);
    CloseHandle(token);
    if (!known)
        return false;
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD everyoneSize = sizeof everyone;
    if (!CreateWellKnownSid(WinWorldSid, nullptr, everyone, &everyoneSize))
        return false;

    // One bit of a group is enough: with mode 0640, ReadGroup alone gives Everyone GENERIC_READ.
    const auto mask = [&](QFile::Permissions read, QFile::Permissions write) {
        DWORD granted = 0;
        if (permissions & read)
            granted |= GENERIC_READ;
        if (permissions & write)
            granted |= GENERIC_WRITE;
        return granted;
    };
    std::vector<EXPLICIT_ACCESS_W> entries;
    const auto grant = [&](DWORD granted, PSID sid) {
        // No entry means no access, so mode 0600 yields a list with the user's entry alone.
        if (!granted)
            return;
        EXPLICIT_ACCESS_W entry{};
        entry.grfAccessPermissions = granted;
        entry.grfAccessMode = SET_ACCESS;
        entry.grfInheritance = NO_INHERITANCE;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
        entries.push_back(entry);
    };
    // The last three rights are granted whatever the bits, so that the user can still delete the
    // file, read its list and replace it.
    grant(mask(QFile::ReadOwner, QFile::WriteOwner) | DELETE | READ_CONTROL | WRITE_DAC,
          reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid);
    const DWORD everyoneMask =
        mask(QFile::ReadGroup | QFile::ReadOther, QFile::WriteGroup | QFile::WriteOther);
    grant(everyoneMask, everyone);
    PACL list = nullptr;
    if (SetEntriesInAclW(static_cast<ULONG>(entries.size()), entries.data(), nullptr, &list) !=
        ERROR_SUCCESS)
        return false;
    std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // The protected flag keeps the folder's inheritable entries out; they could otherwise grant
    // more than the bits allow.
    const bool set =
        SetNamedSecurityInfoW(native.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(list);
    // Compares whether Everyone has an entry, not which rights it holds: 0600 must show none, 0644
    // must show one.
    return set && EveryoneMay(native.data(), everyone) == bool(everyoneMask);
}
#else
bool SetFileAccess(const QString& path, QFile::Permissions permissions) {
    return QFile::setPermissions(path, permissions);
}
#endif
