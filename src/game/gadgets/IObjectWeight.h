#pragma once
// What a body weighs on a weight box: the component a weight sensor asks of every body it finds.

class IObjectWeight {
public:
    virtual ~IObjectWeight() = default;
    virtual float Weight() const = 0;
};
