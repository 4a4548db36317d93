// The methods that a request runs without a context: the web authentication and web connection
// database methods, an action method named in the URL, and the assignment of posted values.
//
// A browser is authenticated before anything of the structure runs for it, so that no posted value
// is assigned and no method runs for a client that the structure would refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/values/value_cell.h"
#include "platform/pstring.h"

namespace kz {

struct WebConnection;

// $1 the URL, $2 the request's header, $3 and $4 the client's and the server's address, $5 the user
// name and $6 the password.
std::vector<OwnedValue> BuildWebParameters(std::string_view url);

struct WebAuthentication {
    bool accepted = false;
    bool tested = false;  // Against the engine's users.
    int16_t user = 0;
};

// Yields, when the structure's web authentication method runs.
WebAuthentication AuthenticateWebUser(PStringView name, PStringView password,
                                      std::vector<OwnedValue>& parameters);

// Runs the project method "COMPILER_WEB", when there is one that the user may run, before posted
// values are assigned, so that it can type the variables that receive them. Yields.
void RunCompilerWebMethod();

// How a posted value was sent: a URL-encoded pair is decoded, a multipart text is taken as the
// browser typed it, and a file's part keeps its bytes as they are.
enum class PostedEncoding { UrlEncoded, MultipartText, MultipartFile };

struct PostedValue {
    std::string name;
    std::string value;
    PostedEncoding encoding = PostedEncoding::UrlEncoded;
};

// The body of a post: what came with the header, then as much more as `length` asks (a negative
// length: up to the first line end of what came). False, with `ioStatus` set, when the connection
// failed first. Yields.
bool ReadPostedBody(WebConnection& web, int64_t length, std::string& body);

// The pairs of a URL-encoded body, or the parts of a multipart one when `boundary` is not empty.
std::vector<PostedValue> ParsePostedBody(std::string_view body, std::string_view boundary);
// The boundary of a multipart body, from the request's header; empty for none.
std::string GetMultipartBoundary(std::string_view header);

// Decodes the names and values of a post into the engine's characters, as the page's character set
// has them. The name of the first value that holds a character the engine lacks, which is then not
// to be stored, or nothing.
std::optional<std::string> DecodePostedValues(std::vector<PostedValue>& values);
// What a browser is told of such a value.
std::string UnstorableValueMessage(std::string_view name);

// Stores a decoded posted value in the process variable that its name gives, never in another
// scope; a name of a form object's variable is left to the form window. A value never begins with
// the byte that marks HTML: a browser cannot make text that a page inserts unescaped.
void AssignPostedVariable(const PostedValue& posted);

}  // namespace kz
