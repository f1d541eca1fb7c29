/*
 * Runs the service as a child process for a test and talks to it through a pipe, a log file and
 * signals. The constructor makes a scratch folder, spawns the program with its standard output on
 * the pipe, and normally reads the port from its first line and probes it. Every wait for the
 * child's end goes through waitForExit(), which reaps it and keeps its status, so stop() can be
 * called again, as the destructor does after a test's own call.
 */
#include "ServiceProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace scores_testing {

// Tries first and checks the deadline after, so even a zero `longest` gets one attempt. Each
// attempt takes a new socket, since one whose connect failed cannot portably be used again.
bool WaitForSocket(int port, std::chrono::milliseconds longest) {
    const auto deadline = std::chrono::steady_clock::now() + longest;
    for (;;) {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        const bool connected =
            connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (connected) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& options,
                               const std::string& adminToken, Ready ready) {
    // A writable array, because mkdtemp puts the folder's real name over the six X's.
    char folder[] = "/tmp/zandrel-scores-test-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no scratch folder");
    FFolder = folder;
    std::vector<std::string> arguments = {
        ZANDREL_SCORES_PROGRAM,          "--bind", "127.0.0.1", "--port", "0", "--db",
        (FFolder / "scores.db").string()};
    if (!adminToken.empty()) {
        const std::string tokenFile = (FFolder / "admin-token").string();
        std::FILE* file = std::fopen(tokenFile.c_str(), "w");
        if (!file) throw std::runtime_error("no admin token file");
        std::fprintf(file, "%s\n", adminToken.c_str());
        std::fclose(file);
        std::filesystem::permissions(tokenFile, std::filesystem::perms::owner_read);
        arguments.insert(arguments.end(), {"--admin-token-file", tokenFile});
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (FFolder / "errors.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the write end; were this one left open, nextLine() would block
    // after the child's exit instead of finding the end.
    close(out[1]);
    if (spawned != 0) throw std::runtime_error("zandrel-scores cannot be started");
    FPid = pid;

    FOutput = fdopen(out[0], "r");
    // The port stays 0 here, and the program's first line is left for the caller's nextLine().
    if (ready == Ready::Started) return;

    // The first line names the port: "zandrel-scores: listening on http://127.0.0.1:PORT ...".
    const std::string line = nextLine();
    const size_t colon = line.find("127.0.0.1:");
    if (colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child has to be ended here.
        stop();
        throw std::runtime_error("zandrel-scores did not start: " + line);
    }
    FPort = std::atoi(line.c_str() + colon + 10);
    if (!WaitForSocket(FPort)) {
        stop();
        throw std::runtime_error("zandrel-scores does not take connections: " + line);
    }
}

// Blocks until a line or the end comes. The newline is kept, so a blank line is "\n" and not
// empty; a line over 511 characters comes in pieces.
std::string ServiceProcess::nextLine() {
    char line[512] = {};
    return FOutput && std::fgets(line, sizeof line, FOutput) ? line : "";
}

std::string ServiceProcess::errors() const {
    std::ifstream file(FFolder / "errors.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

ServiceProcess::~ServiceProcess() {
    // Stopping comes first, so that the errors are complete and the folder is no longer in use
    // when it is removed.
    stop();
    std::fputs(errors().c_str(), stderr);
    if (FOutput) std::fclose(FOutput);
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

httplib::Client ServiceProcess::client() const {
    httplib::Client client("127.0.0.1", FPort);
    client.set_read_timeout(30);
    return client;
}

int ServiceProcess::waitForExit(std::chrono::milliseconds longest) {
    const auto deadline = std::chrono::steady_clock::now() + longest;
    while (FPid > 0) {
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            // Once reaped, the pid may go to another process; -1 keeps later calls from signalling
            // or awaiting it.
            FPid = -1;
            // A program ended by SIGKILL (9) gives 137.
            FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return FStatus;
}

void ServiceProcess::suspend() {
    if (FPid > 0) kill(FPid, SIGSTOP);
}

void ServiceProcess::resume() {
    if (FPid > 0) kill(FPid, SIGCONT);
}

int ServiceProcess::stop(std::chrono::milliseconds longest) {
    if (FPid > 0) {
        kill(FPid, SIGCONT); // a stopped program takes its SIGTERM only once it goes on
        kill(FPid, SIGTERM);
        if (waitForExit(longest) < 0) {
            kill(FPid, SIGKILL);
            waitForExit(std::chrono::seconds(10));
        }
    }
    return FStatus;
}

} // namespace scores_testing
