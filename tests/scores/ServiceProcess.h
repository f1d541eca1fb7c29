#pragma once
// The real zandrel-scores program on 127.0.0.1, on a port the system chose, with its table in a
// scratch folder: started for a test and stopped (SIGTERM) when the test ends.
#include <httplib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scores_testing {

class ServiceProcess {
  public:
    // `options` are added to --bind 127.0.0.1 --port 0 --db FOLDER/scores.db (and win over them);
    // `adminToken`, if not empty, goes into the program's environment.
    explicit ServiceProcess(const std::vector<std::string>& options = {},
                            const std::string& adminToken = "");
    ~ServiceProcess();

    int port() const { return FPort; }
    // Its SQLite file, which another process may share (--db).
    std::string database() const { return (FFolder / "scores.db").string(); }
    httplib::Client client() const;
    // Sends SIGTERM and waits; the exit status (0 for a clean stop).
    int stop();

  private:
    std::filesystem::path FFolder;
    int FPid = -1;
    int FPort = 0;
};

} // namespace scores_testing
