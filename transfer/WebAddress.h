#pragma once

#include <string>
#include <string_view>

// The web addresses a set is fetched from: http://, https:// and ftp:// only. The naming rules of
// a set work on the address's path as they work on a file path, since the parts lie side by side
// in one remote folder just as they do on disk.
class WebAddress {
public:
    // Whether the text starts with one of the schemes a set can be fetched from (any case).
    static bool isWebAddress(std::string_view text);
    // The address without a "#fragment", which no server sees.
    static std::string withoutFragment(std::string_view address);
    // The last path segment, percent-decoded: "http://h/d/my%20song00.ppt" -> "my song00.ppt".
    static std::string fileName(std::string_view address);
    // An address named by a page relative to the page's own address: an absolute address is kept,
    // "/x" is taken from the server's root, anything else from the page's folder.
    static std::string resolve(std::string_view pageAddress, std::string_view link);
    // Credentials in an address ("ftp://user:secret@host/") are left out of every message.
    static std::string forDisplay(std::string_view address);

private:
    // The length of "scheme://host[:port]", or 0 when the text has no scheme.
    static std::size_t originLength(std::string_view address);
};
