// Animation state by name (triggers, bools, damped floats); records what was asked of it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace rs {

// Keeps what callers set, by name. The getters use find, so asking for an unknown name adds no
// entry.
class Animator : public Behaviour {
public:
    void setTrigger(const std::string& name) {
        // Counts up and is not reset here: two calls with "Fire" make triggerCount return 2.
        triggers[name]++;
        record.push_back("trigger:" + name);
    }
    void setBool(const std::string& name, bool v) {
        bools[name] = v;
        record.push_back("bool:" + name + "=" + (v ? "true" : "false"));
    }
    // Floats are left out of record, unlike triggers and bools.
    void setFloat(const std::string& name, float v) { floats[name] = v; }
    bool getBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    float getFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.f : it->second;
    }
    int triggerCount(const std::string& name) const {
        auto it = triggers.find(name);
        return it == triggers.end() ? 0 : it->second;
    }

    std::map<std::string, int> triggers;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    // Trigger and bool calls in order, repeats included, as "trigger:Fire" or "bool:Aim=true".
    std::vector<std::string> record;
};

}  // namespace rs
