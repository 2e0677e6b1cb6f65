#pragma once
// What takes over a cat model that a skin changer built where no cat presentation stands above the
// changer: the ride's rider takes the model's animator as its own.

class KittyModel;

class KittyModelHolder {
public:
    virtual ~KittyModelHolder() = default;
    virtual void SetKittyModel(KittyModel* model) = 0;
};
