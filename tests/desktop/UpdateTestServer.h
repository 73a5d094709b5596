// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread for the length of
// one test. Routes are added before start(); a handler may hold its answer back with stall(),
// which lasts until the server is destroyed.

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class UpdateTestServer {
public:
    UpdateTestServer()
    {
        server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(mutex_);
            ++hits_[request.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }

    ~UpdateTestServer()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_changed_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    httplib::Server& Routes() { return server_; }

    // Answers path with status, Content-Type and body, exactly as given.
    void Serve(const std::string& path, int status, const std::string& contentType, const QByteArray& body)
    {
        server_.Get(path, [=](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body.toStdString(), contentType);
        });
    }

    void Start()
    {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a loop that has started.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    int Hits(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

    // Blocks the calling handler until the server goes away.
    void Stall()
    {
        std::unique_lock lock(mutex_);
        released_changed_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
    std::map<std::string, int> hits_;
};
