#pragma once
// HTTP and HTTPS transfers over libcurl, run on one worker thread for the whole program and read from
// the main thread through a handle. Only http and https are spoken (redirects included), TLS is always
// verified, and neither headers nor bodies are ever logged.
//
// With ZURI_NETWORK=loopback in the environment every connection to an address that is not a
// loopback address is refused before its socket opens, redirects and proxies included: the tests
// and the scenario runs set it so that nothing they do reaches beyond the machine.

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::services {

enum class HttpMethod { Get, Post };

// Where the body goes.
enum class HttpSink {
    // Kept in memory, up to the request's size cap.
    Memory,
    // A file below the data folder, written under a temporary name and renamed over the target once the
    // whole body has arrived with a success status; the temporary is removed on any other outcome.
    File,
    // Handed on line by line as the lines arrive (without their "\n" or "\r\n").
    Lines,
};

// Why a transfer failed; None for one that ran to its end, whatever its status.
enum class HttpFailure {
    None,
    // An empty or malformed address, or a scheme other than http and https.
    BadAddress,
    // ZURI_NETWORK=loopback refused the address.
    NotLoopback,
    // The body passed the size cap, or a line passed the line cap.
    TooLarge,
    // The file sink's target could not be written (or lies outside the data folder).
    File,
    // A status outside 200-299 for the file sink, which then writes nothing.
    HttpStatus,
    Cancelled,
    // Anything libcurl reports: refused or reset connections, names that do not resolve, TLS
    // failures, the redirect limit, the low-speed limit.
    Transfer,
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Name and value; sent as given and never logged.
    std::vector<std::pair<std::string, std::string>> headers;
    // The POST body.
    std::string body;
    HttpSink sink = HttpSink::Memory;
    // The file sink's target, relative to the data folder (or absolute below it).
    std::string file;
    // The most body bytes taken, counted on what arrives.
    std::size_t sizeCap = std::size_t(64) << 20;
    // The longest line the line sink takes.
    std::size_t lineCap = std::size_t(1) << 20;
    // A transfer that stays below this many bytes a second for `lowSpeedSeconds` ends.
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 60;
};

// Splits a byte stream into lines as the line sink hands them on: "\n" or "\r\n" ends a line, which
// comes without it.
class HttpLineSplitter {
public:
    explicit HttpLineSplitter(std::size_t lineCap) : lineCap_(lineCap) {}
    // Appends the lines the bytes complete; false once a line (complete or not) passes the cap.
    bool Feed(std::string_view bytes, std::vector<std::string>& complete);
    // The last line of a stream that ended without a line break; false when there is none.
    bool Finish(std::string& last);

private:
    std::size_t lineCap_;
    std::string partial_;
};

namespace detail {
struct HttpState;
}

class HttpTransfer;

// Resumes at the update point of a later frame once the transfer is done. Throws OperationCanceled
// on a cancelled token, LockstepTimeout when a lockstep wait ran out.
class HttpDoneAwaiter : public WaitNode {
public:
    HttpDoneAwaiter(std::shared_ptr<detail::HttpState> state, CancellationToken token);
    HttpDoneAwaiter(HttpDoneAwaiter&&) noexcept = default;
    bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    static Poll Check(WaitNode& node, const Tick& tick);
    std::shared_ptr<detail::HttpState> state_;
    int64_t registrationFrame_ = 0;
    bool timedOut_ = false;
};

// Answers the next line of a line sink, or none once the transfer is done and every line was taken.
class HttpLineAwaiter : public WaitNode {
public:
    HttpLineAwaiter(std::shared_ptr<detail::HttpState> state, CancellationToken token);
    HttpLineAwaiter(HttpLineAwaiter&&) noexcept = default;
    bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    std::optional<std::string> await_resume();

private:
    static Poll Check(WaitNode& node, const Tick& tick);
    std::shared_ptr<detail::HttpState> state_;
    int64_t registrationFrame_ = 0;
    bool timedOut_ = false;
};

// The main thread's side of a transfer. Cancelling it, or destroying it before it is done, removes the
// transfer from the worker and deletes a partial file before the call returns.
class HttpTransfer {
public:
    HttpTransfer() = default;
    HttpTransfer(HttpTransfer&&) noexcept = default;
    HttpTransfer& operator=(HttpTransfer&& other) noexcept;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    bool valid() const { return state_ != nullptr; }
    // Received bytes over the declared size; 0 while the size is unknown, 1 once done without failure.
    double progress() const;
    bool done() const;
    // The status of the last response so far (0 before any); set as soon as its headers arrived.
    long status() const;
    // Meaningful once done.
    HttpFailure failure() const;
    // Why it failed, for a message; empty for None.
    std::string error() const;
    // The memory sink's body; meaningful once done.
    const std::string& body() const;
    // Takes the next line of the line sink, if one has arrived.
    bool NextLine(std::string& line);
    void Cancel();

    HttpDoneAwaiter Done(CancellationToken token = {}) const {
        return HttpDoneAwaiter(state_, std::move(token));
    }
    HttpLineAwaiter Line(CancellationToken token = {}) const {
        return HttpLineAwaiter(state_, std::move(token));
    }

private:
    friend class HttpClient;
    explicit HttpTransfer(std::shared_ptr<detail::HttpState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::HttpState> state_;
};

class HttpClient {
public:
    HttpClient() = delete;
    // Starts the transfer (on the main thread: the first call sets libcurl up and starts the worker).
    // A request that cannot start comes back already done with its failure.
    static HttpTransfer Send(HttpRequest request);
    // Whether ZURI_NETWORK=loopback holds for transfers started from now on.
    static bool LoopbackOnly();
};

} // namespace engine::services
