#pragma once
// An HTTP/1.1 server on 127.0.0.1 at a free port, on threads of its own, for tests that must not reach
// beyond the machine. Every answer closes its connection.
//
// Below its folder it serves files for GET and POST. A missing path P whose "P.sse" exists is
// streamed as server-sent events, one line of that file every 20 ms, each sent at once. A missing
// "NAME.zip" whose folder "NAME.zip.d" exists is answered with that folder zipped, entries in name
// order, so that test archives stay reviewable files. In-process tests can also fix answers by path:
// statuses, redirects, slow bodies and connections dropped part-way. Every request is recorded.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        // As sent, query included.
        std::string path;
        // Names in lower case.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string Header(const std::string& lowerName) const;
    };

    struct Answer {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Sent in pieces of this size with a pause before each; 0 sends the body at once.
        std::size_t pieceSize = 0;
        int pauseMs = 0;
        // The connection is closed after this many body bytes, the declared length notwithstanding.
        std::size_t dropAfter = std::string::npos;
        // Off: no Content-Length, the end of the connection ends the body.
        bool declareLength = true;
    };

    // An empty folder serves only the fixed answers.
    explicit LoopbackHttpServer(std::filesystem::path folder = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string url() const;

    // Answers requests for `path` (without its query) with `answer`, before any file.
    void SetAnswer(const std::string& path, Answer answer);
    void SetRedirect(const std::string& path, const std::string& location, int status = 302);

    std::vector<Request> requests() const;
    // Connections finished; a test waits on it with a real-time bound.
    std::size_t answered() const { return answered_.load(); }

    // The folder's contents zipped in name order, as the server answers "NAME.zip".
    static std::string ZipFolder(const std::filesystem::path& folder);

private:
    void Accept();
    void Serve(int fd);
    Answer AnswerFor(const Request& request);

    std::filesystem::path folder_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> answered_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace engine::testing
