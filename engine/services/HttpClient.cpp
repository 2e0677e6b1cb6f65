/*
 * Runs HTTP transfers on one worker thread through a libcurl multi handle, while the main thread
 * looks at their state. Send checks the address, opens a temporary file if the body goes to disk,
 * configures an easy handle and gives the shared state to the worker. libcurl's callbacks then
 * fill that state, Complete judges the outcome and Finish publishes it under the state's mutex.
 * The awaiters look for the end or for a waiting line as they are polled. Cancelling asks the
 * worker to take the transfer out, since after the hand-over the handle belongs to that thread.
 */
#include "engine/services/HttpClient.h"

#include "engine/async/Lockstep.h"
#include "engine/core/Engine.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveWriteError.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine::services {

namespace detail {

// Held jointly by the transfer, its awaiters and the worker, so whichever lets go last frees it.
// Neither side has to wait for the other to drop it.
struct HttpState {
    // Shared with the main thread, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool removeRequested = false;
    HttpFailure failure = HttpFailure::None;
    std::string error;
    std::deque<std::string> lines;
    // These four are read without the mutex and in relaxed order, so their values say nothing
    // about the other fields. Only done, read under the mutex, shows that the body is complete.
    std::atomic<long> status{0};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{0};
    std::atomic<bool> succeeded{false};

    // The worker's alone once the transfer is handed over.
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl keeps a pointer to this buffer, so the state must outlive the easy handle.
    char curlError[CURL_ERROR_SIZE] = {};
    std::string body;
    std::optional<HttpLineSplitter> splitter;
    std::size_t bodyBytes = 0;
    bool loopbackOnly = false;
    std::string refusedAddress;
    std::filesystem::path target;
    std::filesystem::path temporary;
    // A value of 0 or more means that the temporary file is open and still has to be closed and
    // then renamed or removed.
    int fd = -1;
    // Set by Write when it stops a transfer. libcurl itself reports only a general write error, so
    // the reason is kept here for Complete.
    HttpFailure writeFailure = HttpFailure::None;
    std::string writeError;

    // The end also satisfies a wait for a line; otherwise a reader would wait for good on a
    // transfer that has no more lines to give.
    bool Ready(bool forLine) const { return done || (forLine && !lines.empty()); }
};

} // namespace detail

namespace {

using detail::HttpState;

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kMaxRedirects = 5;
constexpr auto kCancelBound = std::chrono::seconds(5);

bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

std::string AddressText(const sockaddr* address) {
    // The "?" stays for address families other than IPv4 and IPv6; the IPv6 length is enough for
    // both kinds.
    char text[INET6_ADDRSTRLEN] = "?";
    if (address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

// libcurl calls this with the resolved address when it opens a socket, also after a redirect, so a
// host name that leads elsewhere is caught as well. The refusal surfaces as CURLE_COULDNT_CONNECT,
// and refusedAddress lets Complete tell it from an ordinary connection failure.
curl_socket_t OpenSocket(void* data, curlsocktype, curl_sockaddr* address) {
    auto& state = *static_cast<HttpState*>(data);
    if (state.loopbackOnly && !IsLoopback(&address->addr)) {
        state.refusedAddress = AddressText(&address->addr);
        return CURL_SOCKET_BAD;
    }
    // SOCK_CLOEXEC keeps the socket from being inherited by a program started through exec.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// The total is 0 while the length is unknown, which HttpTransfer::progress() allows for. Returning
// 0 lets the transfer go on.
int Progress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& state = *static_cast<HttpState*>(data);
    state.total.store(total, std::memory_order_relaxed);
    state.received.store(now, std::memory_order_relaxed);
    return 0;
}

size_t Header(char* text, size_t, size_t count, void* data) {
    auto& state = *static_cast<HttpState*>(data);
    // Every response of a redirect chain starts with its status line; the last one is the answer.
    if (count > 9 && std::memcmp(text, "HTTP/", 5) == 0) {
        // The text is not null-terminated, so the search is bounded by count. In "HTTP/1.1 404 Not
        // Found" the space is at offset 8 and the number read after it is 404.
        const char* space = static_cast<const char*>(std::memchr(text, ' ', count));
        // Makes sure that three characters after the space lie within the buffer before strtol
        // reads them.
        if (space && space + 4 <= text + count) {
            long status = std::strtol(space + 1, nullptr, 10);
            state.status.store(status, std::memory_order_relaxed);
        }
    }
    return count;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the other 6. A
// call interrupted by a signal is repeated. On failure errno is left for the caller to read.
bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

// Hands the completed lines of `text` on; false when a line passes the cap.
bool TakeLines(HttpState& state, const char* text, size_t count) {
    // Made when the first bytes arrive, so Complete has to allow for a transfer that never got a
    // splitter.
    if (!state.splitter)
        state.splitter.emplace(state.request.lineCap);
    std::vector<std::string> complete;
    if (!state.splitter->Feed(std::string_view(text, count), complete))
        return false;
    // The splitting is done outside the lock, which is taken only when there are finished lines to
    // hand over.
    if (!complete.empty()) {
        std::lock_guard lock(state.mutex);
        for (std::string& line : complete)
            state.lines.push_back(std::move(line));
        state.changed.notify_all();
    }
    return true;
}

// libcurl passes 1 as the unnamed size, so count is the number of bytes. Returning less than count
// ends the transfer.
size_t Write(char* bytes, size_t, size_t count, void* data) {
    auto& state = *static_cast<HttpState*>(data);
    // Checked before anything is stored: with a cap of 1000 and 900 bytes taken, a chunk of 200 is
    // refused whole. This also covers bodies whose length was not announced.
    if (state.bodyBytes + count > state.request.sizeCap) {
        state.writeFailure = HttpFailure::TooLarge;
        state.writeError = "the body is larger than " + std::to_string(state.request.sizeCap) + " bytes";
        return 0;
    }
    state.bodyBytes += count;
    switch (state.request.sink) {
    case HttpSink::Memory:
        state.body.append(bytes, count);
        break;
    case HttpSink::File:
        if (!WriteAll(state.fd, bytes, count)) {
            state.writeFailure = HttpFailure::File;
            state.writeError = std::strerror(errno);
            return 0;
        }
        break;
    case HttpSink::Lines:
        if (!TakeLines(state, bytes, count)) {
            state.writeFailure = HttpFailure::TooLarge;
            state.writeError = "a line is longer than " + std::to_string(state.request.lineCap) + " bytes";
            return 0;
        }
        break;
    }
    return count;
}

// The descriptor doubles as the mark of ownership: once it is -1 a further call does nothing, and
// a file that was already renamed is not touched.
void RemovePartialFile(HttpState& state) {
    if (state.fd >= 0) {
        ::close(state.fd);
        state.fd = -1;
        ::unlink(state.temporary.c_str());
    }
}

// The first outcome stands and later calls change nothing. What the main thread may read after
// done, such as the body, must be in place before this call, because the mutex is what makes it
// visible there.
void Finish(HttpState& state, HttpFailure failure, std::string error) {
    std::lock_guard lock(state.mutex);
    if (state.done)
        return;
    state.failure = failure;
    state.error = std::move(error);
    state.succeeded.store(failure == HttpFailure::None, std::memory_order_relaxed);
    state.done = true;
    state.changed.notify_all();
}

// Completes a transfer that libcurl ended, on the worker.
void Complete(HttpState& state, CURLcode code) {
    HttpFailure failure = HttpFailure::None;
    std::string error;
    long status = 0;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 0)
        state.status.store(status, std::memory_order_relaxed);
    // Refusals made in this file are looked at before libcurl's own codes, which would describe
    // them only in general terms. The code is checked too, since a refused address may be followed
    // by another one that connects.
    if (code == CURLE_COULDNT_CONNECT && !state.refusedAddress.empty()) {
        failure = HttpFailure::NotLoopback;
        error = "refused to connect to " + state.refusedAddress +
                ": ZURI_NETWORK=loopback allows only loopback addresses";
    } else if (state.writeFailure != HttpFailure::None) {
        failure = state.writeFailure;
        error = state.writeError;
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
        failure = HttpFailure::TooLarge;
        error = "the body is larger than " + std::to_string(state.request.sizeCap) + " bytes";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        failure = HttpFailure::BadAddress;
        error = state.curlError[0] ? state.curlError : curl_easy_strerror(code);
    } else if (code != CURLE_OK) {
        failure = HttpFailure::Transfer;
        error = state.curlError[0] ? state.curlError : curl_easy_strerror(code);
    } else if (state.request.sink == HttpSink::File && (status < 200 || status > 299)) {
        // Only a file needs a 2xx status, so that an error page is not saved as the target. For
        // the other sinks a 404 is a completed transfer, and the caller reads status().
        failure = HttpFailure::HttpStatus;
        error = "HTTP " + std::to_string(status);
    }

    // The text after the last newline is still a line, but it is handed on only if the transfer
    // succeeded. It is queued before Finish, so a reader that sees the end finds it there.
    if (std::string last; state.request.sink == HttpSink::Lines && failure == HttpFailure::None &&
                          state.splitter && state.splitter->Finish(last)) {
        std::lock_guard lock(state.mutex);
        state.lines.push_back(std::move(last));
    }
    if (state.request.sink == HttpSink::File) {
        if (failure == HttpFailure::None) {
            // The bytes are flushed before the rename, so that the target's name is not given to
            // content that has yet to reach the disk.
            bool flushed = ::fsync(state.fd) == 0;
            // close stands on the left so that it runs even after a failed fsync; the other way
            // round, && would skip it and leak the descriptor.
            flushed = ::close(state.fd) == 0 && flushed;
            state.fd = -1;
            try {
                if (!flushed)
                    throw std::runtime_error(std::strerror(errno));
                // Up to here the bytes went to the temporary file alone, so a transfer that fails
                // is not written into the target.
                save::RenameFileDurably(state.temporary, state.target);
            } catch (const std::exception& e) {
                ::unlink(state.temporary.c_str());
                failure = HttpFailure::File;
                error = e.what();
            }
        } else {
            RemovePartialFile(state);
        }
    }
    Finish(state, failure, std::move(error));
}

// The handle goes first because libcurl uses the header list without copying it. Complete must
// have run before, as it still queries the handle.
void Release(HttpState& state) {
    curl_easy_cleanup(state.easy);
    state.easy = nullptr;
    curl_slist_free_all(state.headers);
    state.headers = nullptr;
}

// The one thread that runs every transfer. It lives until the program exits.
class Worker {
public:
    // The thread starts in the body, once the mutex, queue and flag declared after thread_ exist,
    // and after multi_ is set, because Run uses them all at once.
    Worker() {
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            // Under the lock, so that the worker cannot see the stop and free the handle mid-call.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            curl_multi_wakeup(multi_);
        }
        // Waits until Run has cancelled what was active and freed the multi handle; only then may
        // libcurl's global state go.
        thread_.join();
        curl_global_cleanup();
    }

    void Add(std::shared_ptr<HttpState> state) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(state));
        }
        Wake();
    }
    // Ends a waiting curl_multi_poll. A wakeup sent between two polls is not lost, as it makes the
    // next one return at once. After the stop the handle may already be freed, hence the check.
    void Wake() {
        std::lock_guard lock(mutex_);
        if (!stopping_)
            curl_multi_wakeup(multi_);
    }

private:
    void Run() {
        std::vector<std::shared_ptr<HttpState>> active;
        for (;;) {
            std::vector<std::shared_ptr<HttpState>> added;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                // Swapping the list out keeps the lock short, so that Add does not wait while
                // libcurl works.
                added.swap(incoming_);
                // Read together with the queue, so transfers taken over in the stopping turn are
                // also cancelled below and do not stay unfinished.
                stopping = stopping_;
            }
            for (auto& state : added) {
                curl_multi_add_handle(multi_, state->easy);
                active.push_back(std::move(state));
            }
            // Cancelled ones leave first, so that no byte more is written for them.
            std::erase_if(active, [&](const std::shared_ptr<HttpState>& state) {
                // The flag is copied under a short lock that must be released before Finish, which
                // locks the same mutex.
                bool remove;
                {
                    std::lock_guard lock(state->mutex);
                    remove = state->removeRequested || stopping;
                }
                if (!remove)
                    return false;
                curl_multi_remove_handle(multi_, state->easy);
                RemovePartialFile(*state);
                Release(*state);
                // Comes last, so that a waiting Cancel returns only after the partial file is
                // removed and the handles are freed.
                Finish(*state, HttpFailure::Cancelled, "cancelled");
                return true;
            });
            if (stopping)
                break;
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto found =
                    std::find_if(active.begin(), active.end(), [&](const std::shared_ptr<HttpState>& state) {
                        return state->easy == message->easy_handle;
                    });
                if (found == active.end())
                    continue;
                // This copy keeps the state alive through Release: the erase drops the list's
                // reference, and the main thread may let go of its own as soon as Finish has run.
                std::shared_ptr<HttpState> state = *found;
                active.erase(found);
                // Copied first, because removing the handle from the multi handle invalidates the
                // message.
                CURLcode code = message->data.result;
                curl_multi_remove_handle(multi_, state->easy);
                Complete(*state, code);
                Release(*state);
            }
            // Sleeps until a socket has something to do or a wakeup arrives, for at most 1000 ms.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // The connection cache holds TLS sessions of this thread: they go with the multi handle, and
        // the thread's own OpenSSL state before the thread counts as done, so none is left at exit.
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        OPENSSL_thread_stop();
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpState>> incoming_;
    bool stopping_ = false;
};

Worker& TheWorker() {
    // libcurl's global set-up is not thread-safe: it runs here, on the main thread, before the worker.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    static Worker worker;
    return worker;
}

// Makes a transfer that is over from the start. It has no easy handle and never reaches the
// worker, and Cancel returns at once because done is set.
std::shared_ptr<HttpState> Failed(HttpFailure failure, std::string error) {
    auto state = std::make_shared<HttpState>();
    state->done = true;
    state->failure = failure;
    state->error = std::move(error);
    return state;
}

// The address's scheme when it parses; empty otherwise.
std::string SchemeOf(const std::string& url) {
    std::string scheme;
    CURLU* parsed = curl_url();
    // With no flags set libcurl does not guess a missing scheme, so "host/path" fails to parse and
    // gives the empty string.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part)
            scheme = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return scheme;
}

// Sets the easy handle up; every option that keeps a transfer within bounds is here.
void Configure(HttpState& state) {
    CURL* easy = state.easy;
    const HttpRequest& request = state.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.curlError);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Holds redirects to the same two schemes, so that a server cannot send the transfer on to
    // something like file:.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // A transfer that stays below this many bytes per second for the time set next is ended. No
    // limit on the total time is set, so a long download may go on while it keeps moving.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    // Turns away a body whose announced length passes the cap before it is read; Write counts what
    // actually arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.sizeCap));
    if (request.method == HttpMethod::Get) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    } else {
        // A redirect in answer to a POST is reported as the response itself, so the body is not
        // sent on to another address.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body, so request.body must stay
        // unchanged until the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    // curl_slist_append copies the text, so the temporary string may go right after the call.
    for (const auto& [name, value] : request.headers)
        state.headers = curl_slist_append(state.headers, (name + ": " + value).c_str());
    if (state.headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state.headers);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    // The callbacks get a plain pointer to the state. It holds because the worker keeps a shared
    // reference until the handle has left the multi handle.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &state);
    // Without this libcurl would not call Progress.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
}

// The predicate is checked with the state's lock held. TakeLines and Finish signal the same
// condition variable when it may have become true.
bool WaitStep(HttpState& state, bool forLine, bool& timedOut) {
    std::unique_lock lock(state.mutex);
    return LockstepCheck(
        lock, state.changed, [&] { return state.Ready(forLine); }, timedOut);
}

int64_t CurrentFrame() {
    return Engine::Current().time().frameCount;
}

} // namespace

// Only the exact value "loopback" turns the restriction on; an unset variable or any other value
// leaves it off.
bool HttpClient::LoopbackOnly() {
    const char* network = std::getenv("ZURI_NETWORK");
    return network && std::strcmp(network, "loopback") == 0;
}

// Problems found before the hand-over come back as a transfer that is already done, so the caller
// reads failure() for them just as for later ones.
HttpTransfer HttpClient::Send(HttpRequest request) {
    if (request.url.empty())
        return HttpTransfer(Failed(HttpFailure::BadAddress, "no address was given"));
    // Fetched before the address is parsed, because this call performs libcurl's global set-up.
    Worker& worker = TheWorker();
    const std::string scheme = SchemeOf(request.url);
    if (scheme.empty())
        return HttpTransfer(Failed(HttpFailure::BadAddress, "the address is malformed"));
    if (scheme != "http" && scheme != "https")
        return HttpTransfer(
            Failed(HttpFailure::BadAddress, "the scheme \"" + scheme + "\" is not http or https"));

    auto state = std::make_shared<HttpState>();
    // Moved into the state before Configure runs, since libcurl is given pointers into this copy.
    state->request = std::move(request);
    // Read once per Send, so a later change of the environment does not affect a running transfer.
    state->loopbackOnly = LoopbackOnly();
    if (state->request.sink == HttpSink::File) {
        try {
            state->target = save::ResolvePath(state->request.file);
            std::filesystem::create_directories(state->target.parent_path());
            save::RemoveStaleTemporaries(state->target);
        } catch (const std::exception& e) {
            return HttpTransfer(Failed(HttpFailure::File, e.what()));
        }
        state->temporary = save::TemporaryPathOf(state->target, long(::getpid()));
        // O_TRUNC empties a leftover file of the same name, and O_NOFOLLOW makes the open fail if
        // the name is a symbolic link.
        state->fd =
            ::open(state->temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (state->fd < 0)
            return HttpTransfer(Failed(HttpFailure::File, std::strerror(errno)));
    }
    state->easy = curl_easy_init();
    if (!state->easy) {
        // The temporary file is already open at this point and would otherwise be left behind.
        RemovePartialFile(*state);
        return HttpTransfer(Failed(HttpFailure::Transfer, "libcurl could not make a transfer"));
    }
    Configure(*state);
    // From here on the handle, the file and the body belong to the worker; this thread keeps to
    // the atomics and to what the mutex guards until done is set.
    worker.Add(state);
    return HttpTransfer(std::move(state));
}

// The transfer held so far is cancelled first, which can block until the worker has let it go. The
// check for self-assignment keeps a transfer from cancelling itself.
HttpTransfer& HttpTransfer::operator=(HttpTransfer&& other) noexcept {
    if (this != &other) {
        Cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

// Dropping a running transfer cancels it, so the object must be kept for as long as the result is
// wanted.
HttpTransfer::~HttpTransfer() {
    Cancel();
}

// 50 of 200 bytes gives 0.25. While the length is unknown the answer stays 0 and jumps to 1 on
// success. It can also reach 1 shortly before done() is true, as the file may still have to be
// flushed and renamed.
double HttpTransfer::progress() const {
    if (!state_)
        return 0;
    if (state_->succeeded.load(std::memory_order_relaxed))
        return 1;
    int64_t total = state_->total.load(std::memory_order_relaxed);
    int64_t received = state_->received.load(std::memory_order_relaxed);
    if (total <= 0)
        return 0;
    return received >= total ? 1.0 : double(received) / double(total);
}

bool HttpTransfer::done() const {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

long HttpTransfer::status() const {
    return state_ ? state_->status.load(std::memory_order_relaxed) : 0;
}

// None is the answer for a running transfer as well as a successful one, so done() has to be
// checked first.
HttpFailure HttpTransfer::failure() const {
    if (!state_)
        return HttpFailure::None;
    std::lock_guard lock(state_->mutex);
    return state_->failure;
}

// A line may arrive in pieces: "ab" followed by "c\r\nd" completes "abc" and keeps "d" for the
// next call.
bool HttpLineSplitter::Feed(std::string_view bytes, std::vector<std::string>& complete) {
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string_view::npos; start = end + 1) {
        partial_.append(bytes.substr(start, end - start));
        if (!partial_.empty() && partial_.back() == '\r')
            partial_.pop_back();
        if (partial_.size() > lineCap_)
            return false;
        complete.push_back(std::move(partial_));
        partial_.clear();
    }
    partial_.append(bytes.substr(start));
    // The unfinished line is measured too, so a stream without newlines cannot grow past the cap
    // unnoticed.
    return partial_.size() <= lineCap_;
}

// Gives the text after the last newline. When the input ended with a newline nothing is left, so
// no extra empty line appears.
bool HttpLineSplitter::Finish(std::string& last) {
    if (partial_.empty())
        return false;
    if (partial_.back() == '\r')
        partial_.pop_back();
    last = std::move(partial_);
    partial_.clear();
    return true;
}

std::string HttpTransfer::error() const {
    if (!state_)
        return {};
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

// The worker appends to the body without a lock, so it is shown only after done. The reference
// points into the shared state and is good only while that state is held.
const std::string& HttpTransfer::body() const {
    static const std::string empty;
    if (!state_ || !done())
        return empty;
    return state_->body;
}

// False means that no line is waiting now, not that the transfer has ended; done() tells the two
// apart.
bool HttpTransfer::NextLine(std::string& line) {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    if (state_->lines.empty())
        return false;
    line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return true;
}

void HttpTransfer::Cancel() {
    if (!state_)
        return;
    std::unique_lock lock(state_->mutex);
    // A finished transfer keeps its outcome and its queued lines.
    if (state_->done)
        return;
    state_->removeRequested = true;
    // Released because Wake takes the worker's mutex; the two locks are thus not held together.
    lock.unlock();
    TheWorker().Wake();
    lock.lock();
    // The worker takes it out within one turn of its loop; the bound only guards against a stuck one.
    state_->changed.wait_for(lock, kCancelBound, [&] { return state_->done; });
}

HttpDoneAwaiter::HttpDoneAwaiter(std::shared_ptr<detail::HttpState> state, CancellationToken token)
    : WaitNode(&HttpDoneAwaiter::Check, std::move(token)), state_(std::move(state)) {}

// With a cancelled token or no state there is nothing to wait for, so the coroutine does not
// suspend and await_resume runs at once.
bool HttpDoneAwaiter::await_ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_ || !state_;
}

void HttpDoneAwaiter::await_suspend(std::coroutine_handle<> handle) {
    registrationFrame_ = CurrentFrame();
    Enqueue(handle, Timing::Update);
}

// A failed transfer does not throw here; the caller finds the reason in failure().
void HttpDoneAwaiter::await_resume() const {
    if (cancelled_)
        throw OperationCanceled();
    if (timedOut_)
        throw LockstepTimeout();
}

WaitNode::Poll HttpDoneAwaiter::Check(WaitNode& node, const Tick& tick) {
    auto& self = static_cast<HttpDoneAwaiter&>(node);
    if (self.token_.IsCancellationRequested())
        return Poll::Cancel;
    // A transfer that is already done still does not resume in the frame of the await: one awaited
    // in frame 7 resumes in frame 8 at the earliest.
    if (tick.frame == self.registrationFrame_)
        return Poll::Keep;
    return WaitStep(*self.state_, false, self.timedOut_) ? Poll::Resume : Poll::Keep;
}

HttpLineAwaiter::HttpLineAwaiter(std::shared_ptr<detail::HttpState> state, CancellationToken token)
    : WaitNode(&HttpLineAwaiter::Check, std::move(token)), state_(std::move(state)) {}

bool HttpLineAwaiter::await_ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_ || !state_;
}

void HttpLineAwaiter::await_suspend(std::coroutine_handle<> handle) {
    registrationFrame_ = CurrentFrame();
    Enqueue(handle, Timing::Update);
}

// Check lets the wait end on a line or on the end of the transfer, so an empty queue here means
// that no more lines will come. Lines queued before a failure are still handed out first.
std::optional<std::string> HttpLineAwaiter::await_resume() {
    if (cancelled_)
        throw OperationCanceled();
    if (timedOut_)
        throw LockstepTimeout();
    if (!state_)
        return std::nullopt;
    std::lock_guard lock(state_->mutex);
    if (state_->lines.empty())
        return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

WaitNode::Poll HttpLineAwaiter::Check(WaitNode& node, const Tick& tick) {
    auto& self = static_cast<HttpLineAwaiter&>(node);
    if (self.token_.IsCancellationRequested())
        return Poll::Cancel;
    if (tick.frame == self.registrationFrame_)
        return Poll::Keep;
    // Unlike the wait for the end, this one is also satisfied by a queued line, so lines can be
    // read while the transfer is running.
    return WaitStep(*self.state_, true, self.timedOut_) ? Poll::Resume : Poll::Keep;
}

} // namespace engine::services
