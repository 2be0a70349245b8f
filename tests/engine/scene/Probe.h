// A component that records its lifecycle hooks into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// Turns each lifecycle hook into a "label:hook" entry, so that several probes sharing one journal
// reveal their relative order. The journal is held by reference and must outlive the component,
// whose destroy hook still writes to it.
class Probe : public engine::Component {
public:
    Probe(std::vector<std::string>& journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    int updates = 0;

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate(double) override {
        // Counts every update but notes only the first.
        if (updates++ == 0) note("update");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationQuit() override { note("quit"); }

private:
    void note(const char* hook) { _journal.push_back(_label + ":" + hook); }
    std::vector<std::string>& _journal;
    std::string _label;
};
