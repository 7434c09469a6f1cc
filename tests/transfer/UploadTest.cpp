#include "splitjoin/SplitSize.h"
#include "splitjoin/Splitter.h"
#include "support/CliRun.h"
#include "support/FileBytes.h"
#include "support/RecordingSinks.h"
#include "support/TempFolder.h"
#include "transfer/UploadServers.h"
#include "transfer/UploadSet.h"
#include "transfer/Uploader.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Keeps what the engine told.
class RecordingListener : public UploadListener {
public:
    void progress(const UploadProgress& progress) override {
        last = progress;
        if (onProgress) onProgress(progress);
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void failed(const std::string& message) override { failures.push_back(message); }

    std::string allStatuses() const {
        std::string text;
        for (const auto& status : statuses) text += status + "\n";
        return text;
    }

    UploadProgress last;
    std::vector<std::string> statuses;
    std::vector<std::string> failures;
    std::function<void(const UploadProgress&)> onProgress;
};

// A set of three parts and its page, as the splitter writes them, in local/; the servers keep
// what they receive in remote/.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(local);
        fs::create_directories(remote);
        FileBytes::write(local + "/song.mp3", FileBytes::pattern(1'000'000));
        RecordingSinks sinks;
        Splitter splitter(sinks);
        splitter.values().splitSize = SplitSize("0.4 MB");
        splitter.values().outputFolder = local;
        splitter.DeriveOutputName(local + "/song.mp3");
        ASSERT_TRUE(splitter.Split()) << sinks.lastStatus();
    }

    UploadSet set() {
        std::string problem;
        const auto found = UploadSet::find(local + "/song01.ppt", problem);
        if (!found) throw std::runtime_error(problem);
        return *found;
    }

    bool upload(const UploadRequest& request) {
        Uploader uploader(request, listener);
        return uploader.upload(set());
    }

    static UploadRequest to(const std::string& address, const std::string& user = "", const std::string& password = "") {
        UploadRequest request;
        request.address = address;
        request.user = user;
        request.password = password;
        request.idleTimeout = std::chrono::seconds(20);
        return request;
    }

    // Every part and the page lie in the remote folder byte for byte.
    void expectArrived(const std::string& where) {
        const std::vector<std::string> names{"song00.ppt", "song01.ppt", "song02.ppt", "song.html"};
        for (const std::string& name : names)
            EXPECT_EQ(FileBytes::read(where + "/" + name), FileBytes::read(local + "/" + name)) << name;
    }

    // The local files as they are now, to show that an upload changed none of them.
    std::map<std::string, std::vector<std::uint8_t>> localFiles() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(local)) files[entry.path().string()] = FileBytes::read(entry.path());
        return files;
    }

    TempFolder folder;
    const std::string local = folder.file("local");
    const std::string remote = folder.file("remote");
    RecordingListener listener;
};

#define SKIP_WITHOUT(missing)                      \
    if (const std::string reason = missing; !reason.empty()) GTEST_SKIP() << reason

TEST_F(UploadTest, SetFindsEveryPartAndThePageFromAnyPart) {
    const UploadSet found = set();
    std::vector<std::string> names;
    for (const auto& file : found.files()) names.push_back(file.name);
    EXPECT_EQ(names, (std::vector<std::string>{"song00.ppt", "song01.ppt", "song02.ppt", "song.html"}));
    EXPECT_EQ(found.totalSize(), 399'985u + 399'985u + 200'519u + fs::file_size(local + "/song.html"));
}

TEST_F(UploadTest, IncompleteOrMixedSetIsNotSent) {
    TempFolder other;
    {
        RecordingSinks sinks;
        Splitter splitter(sinks);
        FileBytes::write(other.file("other.mp3"), FileBytes::pattern(1'000'000, 2));
        splitter.values().splitSize = SplitSize("0.4 MB");
        splitter.values().outputFolder = other.path();
        splitter.DeriveOutputName(other.file("other.mp3"));
        ASSERT_TRUE(splitter.Split());
    }
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"a part is missing", [&] { fs::remove(local + "/song02.ppt"); }, "song02.ppt is missing"},
        {"a part of another set", [&] { fs::copy_file(other.file("other01.ppt"), local + "/song01.ppt", fs::copy_options::overwrite_existing); },
         "song01.ppt is not part 01 of this set"},
        {"a part cut short", [&] { fs::resize_file(local + "/song02.ppt", 1000); }, "song02.ppt is damaged"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.spoil();
        std::string problem;
        EXPECT_FALSE(UploadSet::find(local + "/song00.ppt", problem)) << c.what;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
    }
}

TEST_F(UploadTest, FtpSetArrivesWholeInAFolderItCreates) {
    SKIP_WITHOUT(UploadServer::missingForFtp());
    UploadServer server = UploadServer::ftp(remote, "alice", "secret");
    ASSERT_TRUE(upload(to(server.url("ftp", "/web/sets"), "alice", "secret"))) << listener.failures.front();
    expectArrived(remote + "/web/sets");
    EXPECT_EQ(listener.last.setDone, listener.last.setSize);
    EXPECT_EQ(listener.last.file + 1, listener.last.fileCount);
}

TEST_F(UploadTest, FtpsSetArrivesWholeOverAVerifiedConnection) {
    SKIP_WITHOUT(UploadServer::missingForFtp());
    UploadServer::makeCertificate(folder.path());
    UploadServer server = UploadServer::ftp(remote, "alice", "secret",
                                            {"--tls", folder.file("cert.pem"), folder.file("key.pem")});
    UploadRequest request = to(server.url("ftps", "/web"), "alice", "secret");
    EXPECT_FALSE(upload(request)); // the certificate is nobody's the system trusts
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_NE(listener.failures.front().find("No secure connection"), std::string::npos) << listener.failures.front();

    request.caFile = folder.file("cert.pem");
    listener.failures.clear();
    ASSERT_TRUE(upload(request)) << listener.failures.front();
    expectArrived(remote + "/web");
}

TEST_F(UploadTest, SftpSetArrivesWholeWithAKeyFile) {
    SKIP_WITHOUT(UploadServer::missingForSsh());
    UploadServer server = UploadServer::ssh(folder.path());
    UploadRequest request = to(server.url("sftp", remote + "/set"), UploadServer::userName());
    request.identityFile = folder.file("user_key");
    ASSERT_TRUE(upload(request)) << listener.failures.front();
    expectArrived(remote + "/set");
}

TEST_F(UploadTest, HttpPutSetArrivesWholeInTheRemoteFolder) {
    SKIP_WITHOUT(UploadServer::missingForHttp());
    UploadServer server = UploadServer::http(remote, {"--user", "bob", "--password", "pw"});
    UploadRequest request = to(server.url("http", "/dav"), "bob", "pw");
    request.remoteFolder = "my sets/today";
    ASSERT_TRUE(upload(request)) << listener.failures.front();
    expectArrived(remote + "/dav/my sets/today");
}

TEST_F(UploadTest, ConnectionCutInAPartResumes) {
    SKIP_WITHOUT(UploadServer::missingForFtp());
    // FTP appends the rest to what the server kept; HTTP sends the part again.
    const std::vector<std::string> cut{"--cut-after", "150000"};
    {
        const std::string log = folder.file("ftp.log");
        std::vector<std::string> extra = cut;
        extra.insert(extra.end(), {"--log", log});
        UploadServer server = UploadServer::ftp(remote, "alice", "secret", extra);
        ASSERT_TRUE(upload(to(server.url("ftp", "/ftp"), "alice", "secret"))) << listener.failures.front();
        expectArrived(remote + "/ftp");
        EXPECT_NE(FileBytes::readText(log).find("APPE song00.ppt"), std::string::npos) << FileBytes::readText(log);
        EXPECT_NE(listener.allStatuses().find("resuming song00.ppt at byte"), std::string::npos) << listener.allStatuses();
    }
    {
        fs::create_directories(remote + "/http");
        UploadServer server = UploadServer::http(remote, cut);
        ASSERT_TRUE(upload(to(server.url("http", "/http")))) << listener.failures.front();
        expectArrived(remote + "/http");
        EXPECT_NE(listener.allStatuses().find("sending song00.ppt again"), std::string::npos) << listener.allStatuses();
    }
}

TEST_F(UploadTest, SftpSessionCutInAPartResumesByAppending) {
    SKIP_WITHOUT(UploadServer::missingForSsh());
    UploadServer server = UploadServer::ssh(folder.path());
    UploadRequest request = to(server.url("sftp", remote + "/set"), UploadServer::userName());
    request.identityFile = folder.file("user_key");
    Uploader uploader(request, listener);
    bool cut = false;
    listener.onProgress = [&](const UploadProgress& progress) {
        if (cut || progress.file != 0 || progress.fileDone < 200'000) return;
        cut = true;
        server.dropSessions();
    };
    ASSERT_TRUE(uploader.upload(set())) << listener.failures.front();
    EXPECT_TRUE(cut);
    expectArrived(remote + "/set");
    EXPECT_NE(listener.allStatuses().find("resuming song00.ppt at byte"), std::string::npos) << listener.allStatuses();
}

TEST_F(UploadTest, RefusedLoginSaysSoAndChangesNothingLocal) {
    SKIP_WITHOUT(UploadServer::missingForFtp());
    const auto before = localFiles();
    UploadServer ftp = UploadServer::ftp(remote, "alice", "secret");
    UploadServer http = UploadServer::http(remote, {"--user", "bob", "--password", "pw"});
    for (const UploadRequest& request : {to(ftp.url("ftp"), "alice", "wrong"), to(http.url("http"), "bob", "wrong"),
                                         to(http.url("http"))}) {
        listener.failures.clear();
        EXPECT_FALSE(upload(request)) << request.address;
        ASSERT_EQ(listener.failures.size(), 1u) << request.address;
        EXPECT_NE(listener.failures.front().find("refused the login"), std::string::npos) << listener.failures.front();
    }
    EXPECT_EQ(localFiles(), before);
    EXPECT_TRUE(fs::is_empty(remote));
}

TEST_F(UploadTest, FullDiskOnTheServerSaysSoWithoutSendingAgain) {
    SKIP_WITHOUT(UploadServer::missingForFtp());
    UploadServer ftp = UploadServer::ftp(remote, "alice", "secret", {"--full"});
    UploadServer http = UploadServer::http(remote, {"--full"});
    for (const UploadRequest& request : {to(ftp.url("ftp"), "alice", "secret"), to(http.url("http"))}) {
        listener.failures.clear();
        listener.statuses.clear();
        EXPECT_FALSE(upload(request));
        ASSERT_EQ(listener.failures.size(), 1u);
        EXPECT_NE(listener.failures.front().find("The server's disk is full: song00.ppt could not be stored"),
                  std::string::npos) << listener.failures.front();
        // A refused part is not sent again: that would show as "Connection lost" lines up to the
        // attempt limit. One connection that a busy machine loses before the answer comes is
        // retried, as it should be.
        const std::string statuses = listener.allStatuses();
        std::size_t lost = 0;
        for (auto at = statuses.find("Connection lost"); at != std::string::npos; at = statuses.find("Connection lost", at + 1))
            ++lost;
        EXPECT_LE(lost, 1u) << statuses;
    }
}

TEST_F(UploadTest, SftpRefusesAnUnknownKeyAndAChangedHostKey) {
    SKIP_WITHOUT(UploadServer::missingForSsh());
    UploadServer server = UploadServer::ssh(folder.path());
    const CliRun stranger = CliRun::runProgram("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", folder.file("stranger")});
    ASSERT_EQ(stranger.exitCode, 0) << stranger.err;

    UploadRequest request = to(server.url("sftp", remote + "/set"), UploadServer::userName());
    request.identityFile = folder.file("stranger");
    EXPECT_FALSE(upload(request));
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_NE(listener.failures.front().find("refused the login"), std::string::npos) << listener.failures.front();

    // The server listed with another host key: a different machine answers in its name.
    const std::string otherHostKey = FileBytes::readText(folder.file("stranger.pub"));
    FileBytes::writeText(folder.file("known_hosts"), "[127.0.0.1]:" + std::to_string(server.port()) + " " + otherHostKey);
    request.identityFile = folder.file("user_key");
    request.knownHostsFile = folder.file("known_hosts");
    listener.failures.clear();
    EXPECT_FALSE(upload(request));
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_NE(listener.failures.front().find("No secure connection"), std::string::npos) << listener.failures.front();
    EXPECT_FALSE(fs::exists(remote + "/set"));
}

TEST_F(UploadTest, BadAddressesAndServersThatDoNotAnswerFailWithAMessage) {
    // A server that takes the connection and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string silentUrl = "ftp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    struct Case {
        std::string address;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"ftp://me:secret@127.0.0.1:" + std::to_string(UploadServer::closedPort()) + "/", "Can't connect to"},
        {"gopher://127.0.0.1/", "Not an upload address"},
        {"ftp://", "Not an upload address"},
        {"127.0.0.1/uploads", "Not an upload address"},
        {"http://exa mple/", "Not an upload address"},
        {silentUrl, "stopped answering"},
    };
    for (const Case& c : cases) {
        listener.failures.clear();
        UploadRequest request = to(c.address);
        request.idleTimeout = std::chrono::seconds(1);
        EXPECT_FALSE(upload(request)) << c.address;
        ASSERT_EQ(listener.failures.size(), 1u) << c.address;
        EXPECT_NE(listener.failures.front().find(c.expected), std::string::npos) << listener.failures.front();
        EXPECT_EQ(listener.failures.front().find("secret"), std::string::npos); // no password in a message
    }
    ::close(silent);
}

TEST_F(UploadTest, CancelEndsTheUploadInTheMiddleOfAPart) {
    SKIP_WITHOUT(UploadServer::missingForHttp());
    UploadServer server = UploadServer::http(remote);
    Uploader uploader(to(server.url("http")), listener);
    listener.onProgress = [&](const UploadProgress& progress) {
        if (progress.fileDone > 0) uploader.cancel();
    };
    EXPECT_FALSE(uploader.upload(set()));
    EXPECT_EQ(listener.failures, (std::vector<std::string>{"Upload cancelled"}));
    EXPECT_FALSE(fs::exists(remote + "/song01.ppt"));
}

TEST_F(UploadTest, CommandLineUploadsWithAPasswordFileAndFailsWithAStatus) {
    SKIP_WITHOUT(UploadServer::missingForHttp());
    UploadServer server = UploadServer::http(remote, {"--user", "bob", "--password", "pw"});
    FileBytes::writeText(folder.file("password"), "pw\n");
    FileBytes::writeText(folder.file("wrong"), "nope\n");
    const std::string part = local + "/song02.ppt";

    const CliRun good = CliRun::run({"upload", part, server.url("http", "/"), "--user", "bob", "--password-file",
                                     folder.file("password")}, std::chrono::seconds(120));
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out, server.url("http", "/song00.ppt\n") + server.url("http", "/song01.ppt\n") +
                            server.url("http", "/song02.ppt\n") + server.url("http", "/song.html\n"));
    expectArrived(remote);

    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const std::vector<Case> cases{
        {{"upload", part, server.url("http", "/"), "--user", "bob", "--password-file", folder.file("wrong")}, "refused the login"},
        {{"upload", part, server.url("http", "/"), "--password-file", folder.file("absent")}, "can't read the password file"},
        {{"upload", part, "webspace/sets"}, "Not an upload address"},
        {{"upload", local + "/song.mp3", server.url("http", "/")}, "is not a sound part of a set"},
    };
    for (const Case& c : cases) {
        const CliRun run = CliRun::run(c.arguments, std::chrono::seconds(120));
        EXPECT_EQ(run.exitCode, 1) << c.expected;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
}

// Without a usable network library the network commands say why and send or write nothing.
TEST_F(UploadTest, NetworkCommandsWithoutTheNetworkLibraryFailWithItsReason) {
    const char* cli = std::getenv("QUARVEL_CLI");
    ASSERT_NE(cli, nullptr);
    const std::string part = local + "/song02.ppt";
    const std::string out = folder.file("out");
    fs::create_directories(out);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"upload", part, "ftp://127.0.0.1:9/sets"},
          std::vector<std::string>{"join", "http://127.0.0.1:9/song00.ppt", "--out", out}}) {
        const CliRun run = CliRun::runProgram(cli, arguments,
                                              {std::string("LD_LIBRARY_PATH=") + QUARVEL_NO_NETWORK_LIBRARY_DIR},
                                              std::chrono::seconds(60));
        EXPECT_EQ(run.exitCode, 1) << arguments[0] << ": " << run.err;
        EXPECT_NE(run.err.find("network library"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_empty(out));
}

} // namespace
