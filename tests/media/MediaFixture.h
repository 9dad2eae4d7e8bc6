#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"

namespace bd::test {

// An engine at 60 frames a second with one scene, "Test", built by the test, and a
// record of every change ("kind subject value") and log line of the run.
class MediaFixture : public ::testing::Test {
  protected:
    MediaFixture() : host(engine, 60) {
        engine.log().addSink(logs);
        engine.changes().subscribe([this](const Change& c) {
            changes.push_back(std::string(c.kind) + " " + std::string(c.subject) + " " +
                              std::string(c.value));
        });
    }

    void start(SceneBuilder builder) {
        engine.scenes().addToBuild("Test", std::move(builder));
        engine.scenes().addToBuild("Other", [](Scene& s) { s.createRoot("Empty"); });
        engine.start();
    }
    SceneObject& object(const std::string& name) {
        SceneObject* found = engine.find(name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    // The recorded changes whose kind starts with this ("sound-" gives plays and stops).
    std::vector<std::string> changesOf(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& c : changes) {
            if (c.rfind(kind, 0) == 0) out.push_back(c);
        }
        return out;
    }

    // Declared before the engine: whatever the engine reports while it shuts down still
    // finds them alive.
    std::vector<std::string> changes;
    std::shared_ptr<CapturingLogSink> logs = std::make_shared<CapturingLogSink>();
    Engine engine;
    HeadlessHost host;
};

}  // namespace bd::test
