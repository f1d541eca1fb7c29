#pragma once
// The real zandrel-scores program on 127.0.0.1, on a port the system chose, with its table in a
// scratch folder: started for a test (ready once its socket takes connections) and stopped
// (SIGTERM) when the test ends.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace scores_testing {

class ServiceProcess {
  public:
    enum class Ready { Listening, Started };

    // `options` are added to --bind 127.0.0.1 --port 0 --db FOLDER/scores.db (and win over them);
    // `adminToken`, if not empty, goes into a file of the folder that --admin-token-file names.
    // Returns once the program takes connections, or with Ready::Started at once. What the
    // program writes to its standard error is kept (errors()) and shown when it is stopped.
    explicit ServiceProcess(const std::vector<std::string>& options = {},
                            const std::string& adminToken = "", Ready ready = Ready::Listening);
    ~ServiceProcess();

    int port() const { return FPort; }
    int pid() const { return FPid; }
    // Its SQLite file, which another process may share (--db).
    std::string database() const { return (FFolder / "scores.db").string(); }
    httplib::Client client() const;
    // Sends SIGTERM and waits, at most `longest` before it kills the program; the exit status
    // (0 for a clean stop, 128 + the signal for a killed program).
    int stop(std::chrono::milliseconds longest = std::chrono::seconds(60));
    // Stops the program where it is (SIGSTOP), and lets it go on (SIGCONT): a service that takes
    // connections and answers none meanwhile.
    void suspend();
    void resume();
    // Waits for the program to end by itself: its exit status, or -1 after `longest`.
    int waitForExit(std::chrono::milliseconds longest);
    // The next line the program wrote to its standard output; empty at its end.
    std::string nextLine();
    // What the program has written to its standard error so far.
    std::string errors() const;

  private:
    std::filesystem::path FFolder;
    int FPid = -1;
    int FPort = 0;
    int FStatus = -1;
    std::FILE* FOutput = nullptr;
};

// Whether something takes connections on 127.0.0.1:`port` within `longest`.
bool WaitForSocket(int port, std::chrono::milliseconds longest = std::chrono::seconds(10));

} // namespace scores_testing
