#include "ServiceProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace scores_testing {

ServiceProcess::ServiceProcess(const std::vector<std::string>& options,
                               const std::string& adminToken) {
    char folder[] = "/tmp/zandrel-scores-test-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no scratch folder");
    FFolder = folder;
    std::vector<std::string> arguments = {
        ZANDREL_SCORES_PROGRAM,          "--bind", "127.0.0.1", "--port", "0", "--db",
        (FFolder / "scores.db").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("ZANDREL_SCORES_ADMIN_TOKEN=", 0) != 0)
            environment.push_back(*variable);
    if (!adminToken.empty()) environment.push_back("ZANDREL_SCORES_ADMIN_TOKEN=" + adminToken);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) throw std::runtime_error("zandrel-scores cannot be started");
    FPid = pid;

    // The first line names the port: "zandrel-scores: listening on http://127.0.0.1:PORT ...".
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, stream) != nullptr;
    std::fclose(stream);
    const std::string text = read ? line : "";
    const size_t colon = text.find("127.0.0.1:");
    if (colon == std::string::npos) {
        stop();
        throw std::runtime_error("zandrel-scores did not start: " + text);
    }
    FPort = std::atoi(text.c_str() + colon + 10);
}

ServiceProcess::~ServiceProcess() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

httplib::Client ServiceProcess::client() const {
    httplib::Client client("127.0.0.1", FPort);
    client.set_read_timeout(30);
    return client;
}

int ServiceProcess::stop() {
    if (FPid <= 0) return -1;
    kill(FPid, SIGTERM);
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace scores_testing
