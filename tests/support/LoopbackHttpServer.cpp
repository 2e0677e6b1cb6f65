/*
 * Answers HTTP requests from a folder or from answers fixed by the test, one thread per
 * connection. An acceptor thread waits on the listening socket and on a pipe, and hands each
 * accepted socket to Serve, which reads one request, records it and sends either an event stream
 * or what AnswerFor picks. The mutex guards the fixed answers, the recorded requests and the list
 * of threads, and is not held while sending. Shutdown depends on order: flag, wake byte, acceptor,
 * then connections.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

constexpr int kSsePauseMs = 20;
// Checked before each read, so a head may pass it by up to one chunk: 65,536 bytes held plus 8,192
// read gives 73,728.
constexpr std::size_t kMaxHead = 64 * 1024;

// send may take only part of the bytes, so the loop moves on by what was taken. MSG_NOSIGNAL turns
// a departed peer into a false result; without it SIGPIPE could end the whole test process.
bool SendAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= std::size_t(n);
    }
    return true;
}

bool SendAll(int fd, const std::string& text) {
    return SendAll(fd, text.data(), text.size());
}

// Reads into `buffer` until it holds `size` bytes; false when the peer went first.
bool ReadUntil(int fd, std::string& buffer, std::size_t size) {
    // The buffer may end up longer than asked, so the caller cuts it. A size of 0 returns at once
    // without a recv, which would otherwise block on a request that has no body.
    char chunk[8192];
    while (buffer.size() < size) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
    }
    return true;
}

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The trailing set includes the carriage return that getline leaves on a CRLF line: " 12\r" has
// first 1 and last 2, which gives "12".
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Other codes still get a reason word, so 503 reads "HTTP/1.1 503 Status".
std::string Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file below `root` that a request path names, or empty for one that tries to leave it.
fs::path Below(const fs::path& root, const std::string& target) {
    // Without a query, find gives npos and the whole target is kept.
    std::string path = target.substr(0, target.find('?'));
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
        // Decoding comes before the check for "..", so "/a/%2e%2e/b" is refused like "/a/../b". An
        // escape needs two hex digits after the sign; a cut-off "%4" at the end stays as written.
        if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            decoded += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    // The leading slash has to go, because joining an absolute path to the root would replace the
    // root.
    fs::path relative = fs::path(decoded).relative_path();
    for (const fs::path& part : relative)
        if (part == ".." || part.string().find('\0') != std::string::npos)
            return {};
    return root / relative;
}

// Builds the head only; the caller sends the body. A null lengthOf leaves out Content-Length, and
// then the closing of the connection marks the body's end.
std::string Head(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                 const std::string* lengthOf) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    if (lengthOf)
        head += "Content-Length: " + std::to_string(lengthOf->size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace

// Stored names are lower case, so one with capitals finds nothing. The first match wins, and an
// absent header looks the same as an empty one.
std::string LoopbackHttpServer::Request::Header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(fs::path folder) : folder_(std::move(folder)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("the loopback server cannot listen: ") + std::strerror(errno));
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listener and the pipe at once.
    acceptor_ = std::thread([this] { Accept(); });
}

// The byte wakes the acceptor from its endless poll. Once it is joined no connection can be added,
// so the list is complete when swapped out. The joins happen outside the lock because connection
// threads take the same mutex in Serve and would otherwise deadlock. Descriptors are closed when
// no thread uses them any more.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    char byte = 0;
    [[maybe_unused]] ssize_t written = ::write(wake_[1], &byte, 1);
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& connection : connections)
        connection.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LoopbackHttpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::SetAnswer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

void LoopbackHttpServer::SetRedirect(const std::string& path, const std::string& location, int status) {
    Answer answer;
    answer.status = status;
    answer.headers = {{"Location", location}};
    SetAnswer(path, std::move(answer));
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    // Hands back a copy, as connection threads may append while the test reads.
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Accept() {
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listener, so a client still queued at shutdown is not accepted.
        if (fds[1].revents)
            break;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
            // Counted after the close, so a test that sees the number rise knows the socket is
            // finished. Refused and broken-off connections count too.
            ++answered_;
        });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    std::string buffer;
    size_t headEnd;
    char chunk[8192];
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        // A TLS client hello (a handshake record) gets a plain answer at once, as a server that speaks
        // no TLS gives, rather than a wait for a request head that never comes.
        if (buffer.size() > kMaxHead || (!buffer.empty() && buffer[0] == '\x16')) {
            std::string refusal = "refused";
            SendAll(fd, Head(400, {}, &refusal) + refusal);
            return;
        }
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        buffer.append(chunk, std::size_t(n));
    }
    Request request;
    std::istringstream head(buffer.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    // Splits at white space: "GET /a?b=1 HTTP/1.1" gives the method GET and the path "/a?b=1"; the
    // version is not read.
    first >> request.method >> request.path;
    size_t length = 0;
    bool expectContinue = false;
    while (std::getline(head, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = Lower(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (name == "content-length")
            length = std::stoul(value);
        if (name == "expect" && Lower(value) == "100-continue")
            expectContinue = true;
        request.headers.emplace_back(std::move(name), std::move(value));
    }
    // Removes the head and its four-byte end but keeps body bytes that came with it. For "POST /x
    // HTTP/1.1", "Content-Length: 5" and the body "hello", headEnd is 35, so 39 bytes go and
    // "hello" remains.
    buffer.erase(0, headEnd + 4);
    // Such a client holds its body back until told to go on; the interim reply is skipped when the
    // body is already here.
    if (expectContinue && buffer.size() < length && !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n"))
        return;
    if (!ReadUntil(fd, buffer, length))
        return;
    request.body = buffer.substr(0, length);
    {
        std::lock_guard lock(mutex_);
        // Recorded before anything of the answer is sent, so a client that has its answer can rely
        // on requests() holding the request.
        requests_.push_back(request);
    }

    const fs::path file = folder_.empty() ? fs::path() : Below(folder_, request.path);
    std::error_code error;
    if (!file.empty() && !fs::is_regular_file(file, error) &&
        fs::is_regular_file(file.string() + ".sse", error)) {
        if (!SendAll(fd, Head(200, {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}},
                              nullptr)))
            return;
        std::ifstream lines(file.string() + ".sse", std::ios::binary);
        for (std::string event; !stopping_ && std::getline(lines, event);) {
            // getline took the newline off and the send puts it back, so blank lines, which end an
            // event, reach the client. Three lines take at least 60 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(kSsePauseMs));
            if (!SendAll(fd, event + "\n"))
                return;
        }
        return;
    }

    Answer answer = AnswerFor(request);
    if (!SendAll(fd, Head(answer.status, answer.headers, answer.declareLength ? &answer.body : nullptr)))
        return;
    // With a body of 10, dropAfter 6 and pieceSize 4, end is 6 and the pieces are 4 and 2 bytes,
    // while the head still declares 10. A pieceSize of 0 makes one piece of everything up to end.
    std::size_t end = std::min(answer.body.size(), answer.dropAfter);
    std::size_t piece = answer.pieceSize == 0 ? std::max<std::size_t>(end, 1) : answer.pieceSize;
    for (std::size_t at = 0; at < end && !stopping_; at += piece) {
        if (answer.pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
        if (!SendAll(fd, answer.body.data() + at, std::min(piece, end - at)))
            return;
    }
    // Takes effect when the acceptor's lambda closes the socket. Any set dropAfter resets the
    // connection, even one larger than the body.
    if (answer.dropAfter != std::string::npos) {
        // A reset rather than an orderly end, as a peer that went away mid-body gives.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
}

LoopbackHttpServer::Answer LoopbackHttpServer::AnswerFor(const Request& request) {
    const std::string path = request.path.substr(0, request.path.find('?'));
    {
        // The answer is copied out under the lock, so a slow body does not block other connections
        // and a later SetAnswer does not change one being sent.
        std::lock_guard lock(mutex_);
        auto fixed = answers_.find(path);
        if (fixed != answers_.end())
            return fixed->second;
    }
    // Stands ready as the result for each case below that finds nothing, a path refused by Below
    // included.
    Answer answer;
    answer.status = 404;
    answer.body = "not found";
    if (folder_.empty())
        return answer;
    const fs::path file = Below(folder_, request.path);
    std::error_code error;
    if (file.empty())
        return answer;
    if (fs::is_regular_file(file, error)) {
        answer.status = 200;
        answer.body = ReadWhole(file);
    } else if (file.extension() == ".zip" && fs::is_directory(file.string() + ".d", error)) {
        // Zipped anew for each request, so a change in the folder shows in the next answer.
        answer.status = 200;
        answer.headers = {{"Content-Type", "application/zip"}};
        answer.body = ZipFolder(file.string() + ".d");
    }
    return answer;
}

std::string LoopbackHttpServer::ZipFolder(const fs::path& folder) {
    std::vector<std::pair<std::string, bool>> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).generic_string();
        bool directory = entry.is_directory();
        entries.emplace_back(directory ? name + "/" : name, directory);
    }
    // Directory iteration has no set order. The slash on folder names puts "a/" before "a/b.txt",
    // so a folder's entry precedes its contents.
    std::sort(entries.begin(), entries.end());

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        zip_source_free(source);
        zip_error_fini(&error);
        throw std::runtime_error("libzip cannot make an archive in memory");
    }
    // The archive's bytes stay in the source after zip_close.
    zip_source_keep(source);
    // libzip reads these buffers only in zip_close and does not copy them, so the strings must
    // outlive it. The reserve keeps them from moving: a short string holds its bytes inside
    // itself, and a reallocation would leave libzip with a stale pointer.
    std::vector<std::string> contents;
    contents.reserve(entries.size());
    for (const auto& [name, directory] : entries) {
        if (directory) {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        contents.push_back(ReadWhole(folder / name));
        zip_source_t* data = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        // A successful add passes the data source to the archive; after a failed one it still
        // belongs to this code and is freed here.
        if (!data || zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0)
            zip_source_free(data);
    }
    std::string bytes;
    // A failed close leaves the archive open, so it is discarded and the result stays empty.
    if (zip_close(archive) != 0)
        zip_discard(archive);
    else if (zip_source_open(source) == 0) {
        zip_source_seek(source, 0, SEEK_END);
        // The position at the end is the size. Errors come back as -1, which the clamps here and
        // after the read turn into an empty result.
        zip_int64_t size = zip_source_tell(source);
        zip_source_seek(source, 0, SEEK_SET);
        bytes.resize(size_t(std::max<zip_int64_t>(size, 0)));
        zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
        bytes.resize(size_t(std::max<zip_int64_t>(read, 0)));
        zip_source_close(source);
    }
    // Gives up the extra reference taken by zip_source_keep; the archive's own went with it.
    zip_source_free(source);
    zip_error_fini(&error);
    return bytes;
}

} // namespace engine::testing
