#pragma once
#include <string>

#include "platform/object_ref.hpp"

namespace nr {

/// One entry of the tower catalogue: what a kind costs, hits for, how fast it is, its template
/// and the name its shots carry. A plain record; the setters only store.
class Tower_Information {
public:
    /// Money taken when one tower of this kind is built.
    int Price() const { return price; }
    void Price(int v) { price = v; }
    /// Damage of one hit of this kind's shot (the half tower shows it as a percentage).
    int Power() const { return power; }
    void Power(int v) { power = v; }
    /// Seconds between shots as shown in the panels.
    float Speed() const { return speed; }
    void Speed(float v) { speed = v; }
    /// Display name and matching key ("Wood Tower").
    const std::string& Name() const { return name; }
    void Name(std::string v) { name = std::move(v); }
    /// Template object copied when the kind is built.
    ObjectRef Tower() const { return tower; }
    void Tower(ObjectRef v) { tower = v; }
    /// Name given to this kind's shot objects ("Wood_Shot").
    const std::string& Shot() const { return shot; }
    void Shot(std::string v) { shot = std::move(v); }

private:
    int price = 0;
    int power = 0;
    float speed = 0.0f;
    std::string name;
    ObjectRef tower;
    std::string shot;
};

}  // namespace nr
