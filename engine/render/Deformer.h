/*
 * Turns one macro table into a family of component classes that share the base Deformer. The table
 * takes three macros as arguments and calls them for each kind in turn: one to open it, one for
 * each parameter and one to close it. Here they are class-building macros, expanded once at the
 * end and then undefined, while the table itself stays defined for includers to expand with macros
 * of their own. At run time the base class registers an enabled deformer with the Deformable on
 * its object, and the parameters are plain public floats that callers write directly.
 */
#pragma once
// Mesh deformers as parameter holders: each kind is a component with named float parameters and the
// common strength `Factor` (default 1). No mesh is bent: the numbers are what callers animate.
//
// ENGINE_DEFORMER_TABLE is the one list of kinds and parameters; it generates the classes below and
// anything else that must cover every parameter. BEGIN(Kind), PARAM(Kind, Name, Default), END(Kind).

#include "engine/core/Component.h"

namespace engine {

// clang-format off
#define ENGINE_DEFORMER_TABLE(BEGIN, PARAM, END)                                                                                \
    BEGIN(MagnetDeformer)                                                                                                       \
    PARAM(MagnetDeformer, Falloff, 20.0f)                                                                                       \
    END(MagnetDeformer) BEGIN(LatheDisplaceDeformer) PARAM(LatheDisplaceDeformer, Bias, 0.0f) PARAM(                            \
        LatheDisplaceDeformer, Offset,                                                                                          \
        0.0f) END(LatheDisplaceDeformer) BEGIN(CylindrifyDeformer) PARAM(CylindrifyDeformer, Radius, 1.0f)                      \
        END(CylindrifyDeformer) BEGIN(CurveScaleDeformer) PARAM(CurveScaleDeformer, Bias, 0.0f) PARAM(                          \
            CurveScaleDeformer, Offset,                                                                                         \
            0.0f) END(CurveScaleDeformer) BEGIN(CurveDisplaceDeformer) PARAM(CurveDisplaceDeformer, Offset,                     \
                                                                             0.0f)                                              \
            END(CurveDisplaceDeformer) BEGIN(CubifyDeformer) PARAM(CubifyDeformer, Width, 1.0f) PARAM(                          \
                CubifyDeformer, Height,                                                                                         \
                1.0f) PARAM(CubifyDeformer, Length,                                                                             \
                            1.0f) END(CubifyDeformer) BEGIN(BulgeDeformer) PARAM(BulgeDeformer, Top, 0.5f)                      \
                PARAM(BulgeDeformer, Bottom, -0.5f) END(BulgeDeformer) BEGIN(BoundedBendDeformer) PARAM(                        \
                    BoundedBendDeformer, Angle,                                                                                 \
                    0.0f) END(BoundedBendDeformer) BEGIN(BendDeformer) PARAM(BendDeformer, Angle, 0.0f)                         \
                    PARAM(BendDeformer, Top, 0.5f) PARAM(BendDeformer, Bottom, -0.5f) END(                                      \
                        BendDeformer) BEGIN(MeltDeformer)                                                                       \
                        PARAM(MeltDeformer, Falloff, 2.0f) PARAM(MeltDeformer, Radius, 1.0f) PARAM(                             \
                            MeltDeformer,                                                                                       \
                            Top, 0.5f) PARAM(MeltDeformer, Bottom,                                                              \
                                             -0.5f) PARAM(MeltDeformer, VerticalFrequency, 10.0f)                               \
                            PARAM(MeltDeformer, VerticalMagnitude, 0.1f) PARAM(                                                 \
                                MeltDeformer,                                                                                   \
                                RadialFrequency,                                                                                \
                                10.0f) PARAM(MeltDeformer, RadialMagnitude,                                                     \
                                             0.1f) END(MeltDeformer) BEGIN(RadialCurveDeformer) PARAM(RadialCurveDeformer,      \
                                                                                                      Offset,                   \
                                                                                                      0.0f)                     \
                                PARAM(RadialCurveDeformer, Falloff, 2.0f) END(                                                  \
                                    RadialCurveDeformer) BEGIN(WaveDeformer) PARAM(WaveDeformer, WaveLength,                    \
                                                                                   1.0f) PARAM(WaveDeformer,                    \
                                                                                               Steepness, 0.5f)                 \
                                    PARAM(WaveDeformer, Speed, 1.0f) PARAM(WaveDeformer, Offset, 0.0f) END(WaveDeformer) BEGIN( \
                                        TwistDeformer) PARAM(TwistDeformer, StartAngle,                                         \
                                                             0.0f) PARAM(TwistDeformer, EndAngle, 0.0f)                         \
                                        PARAM(TwistDeformer, Offset, 0.0f) PARAM(TwistDeformer, Top, 0.5f) PARAM(               \
                                            TwistDeformer, Bottom,                                                              \
                                            -0.5f) END(TwistDeformer) BEGIN(TwirlDeformer)                                      \
                                            PARAM(TwirlDeformer, Angle, 0.0f) PARAM(TwirlDeformer, Inner, 0.0f) PARAM(          \
                                                TwirlDeformer, Outer,                                                           \
                                                1.0f) END(TwirlDeformer)                                                        \
                                                BEGIN(TaperDeformer) PARAM(TaperDeformer, Top, 0.5f) PARAM(                     \
                                                    TaperDeformer, Bottom,                                                      \
                                                    -0.5f) PARAM(TaperDeformer, Curvature,                                      \
                                                                 0.0f) END(TaperDeformer) BEGIN(StarDeformer)                   \
                                                    PARAM(StarDeformer, Frequency, 5.0f) PARAM(                                 \
                                                        StarDeformer,                                                           \
                                                        Magnitude, 0.2f) PARAM(StarDeformer, Offset,                            \
                                                                               0.0f) PARAM(StarDeformer, Speed, 0.0f)           \
                                                        END(StarDeformer) BEGIN(SquashAndStretchDeformer) PARAM(                \
                                                            SquashAndStretchDeformer,                                           \
                                                            Curvature,                                                          \
                                                            1.0f) PARAM(SquashAndStretchDeformer, Top, 0.5f)                    \
                                                            PARAM(SquashAndStretchDeformer, Bottom, -0.5f) END(                 \
                                                                SquashAndStretchDeformer) BEGIN(SpherifyDeformer)               \
                                                                PARAM(SpherifyDeformer, Radius, 1.0f) END(                      \
                                                                    SpherifyDeformer) BEGIN(SkewDeformer)                       \
                                                                    PARAM(SkewDeformer, Top, 0.5f) PARAM(                       \
                                                                        SkewDeformer,                                           \
                                                                        Bottom,                                                 \
                                                                        -0.5f) END(SkewDeformer) BEGIN(SineDeformer)            \
                                                                        PARAM(SineDeformer, Frequency, 2.0f) PARAM(             \
                                                                            SineDeformer,                                       \
                                                                            Amplitude,                                          \
                                                                            0.0f) PARAM(SineDeformer, Falloff, 0.0f)            \
                                                                            PARAM(SineDeformer, Offset, 0.0f) PARAM(            \
                                                                                SineDeformer,                                   \
                                                                                Speed,                                          \
                                                                                0.0f) END(SineDeformer)                         \
                                                                                BEGIN(RippleDeformer) PARAM(                    \
                                                                                    RippleDeformer,                             \
                                                                                    Frequency,                                  \
                                                                                    10.0f) PARAM(RippleDeformer,                \
                                                                                                 Amplitude,                     \
                                                                                                 0.0f)                          \
                                                                                    PARAM(RippleDeformer,                       \
                                                                                          Falloff, 0.0f)                        \
                                                                                        PARAM(                                  \
                                                                                            RippleDeformer,                     \
                                                                                            InnerRadius,                        \
                                                                                            0.0f) PARAM(RippleDeformer,         \
                                                                                                        OuterRadius,            \
                                                                                                        1.0f)                   \
                                                                                            PARAM(                              \
                                                                                                RippleDeformer,                 \
                                                                                                Speed,                          \
                                                                                                0.0f) PARAM(RippleDeformer,     \
                                                                                                            Offset, 0.0f)       \
                                                                                                END(RippleDeformer) BEGIN(      \
                                                                                                    RadialSkewDeformer)         \
                                                                                                    PARAM(                      \
                                                                                                        RadialSkewDeformer,     \
                                                                                                        Top,                    \
                                                                                                        0.5f)                   \
                                                                                                        PARAM(                  \
                                                                                                            RadialSkewDeformer, \
                                                                                                            Bottom,             \
                                                                                                            -0.5f)              \
                                                                                                            END(RadialSkewDeformer)

// clang-format on

class Deformable;

// Base of the generated kinds, and the type by which a Deformable lists and looks them up. The
// generated classes are final and override neither OnEnable nor OnDisable, so registration is the
// same for each kind and has to be changed only here. Factor belongs to this class and has no
// PARAM entry: code that walks the table to copy, reset or look up parameters does not meet it and
// must handle it separately. Writing a field notifies nobody; a Deformable with deformers counts
// an update each frame whether or not a number has changed.
class Deformer : public Behaviour {
public:
    // Strength of the deformation, 0..1 in use.
    float Factor = 1.0f;
    // The class name as written in the table, such as "BendDeformer". Being pure virtual, it keeps
    // Deformer itself from being created and makes a kind written by hand supply its own name. The
    // generated overrides return a string literal, so the pointer is not null, stays valid for the
    // life of the program and must not be freed. Compare the text, not the pointers.
    virtual const char* kindName() const = 0;

    // Adds this deformer to the Deformable on the same object. With none there it does nothing,
    // and the Deformable's own Awake picks up the deformers already enabled, so the two components
    // may be added in either order. A subclass that overrides this must call it, or it is left out
    // of the list until something else adds it.
    void OnEnable() override;
    // Takes this deformer off the list, so that a Deformable whose last deformer is disabled stops
    // counting an update per frame. The parameters keep their values, and enabling again appends
    // the deformer at the end of the list: of A, B and C, switching A off and on leaves B, C, A.
    void OnDisable() override;
};

// Opens the class and leaves its brace open on purpose: the PARAM entries that follow become its
// members, and END closes it. The public label has to come before them, since members of a class
// are private by default and callers write these fields directly. The # operator turns the kind's
// name into the string for kindName, so class and name cannot drift apart when a kind is renamed
// in the table.
#define ENGINE_DEFORMER_BEGIN(Kind)                                                                          \
    class Kind final : public Deformer {                                                                     \
    public:                                                                                                  \
        const char* kindName() const override { return #Kind; }
// One public field with its default: PARAM(BendDeformer, Top, 0.5f) becomes float Top = 0.5f. Kind
// is unused here because the field already stands inside its class; it is passed for expansions
// that do not nest, such as one that must write BendDeformer::Top. Different kinds may share a
// parameter name, as many do with Top and Bottom, but within one kind a name can appear only once.
// A parameter called Factor would hide the strength in the base class.
#define ENGINE_DEFORMER_PARAM(Kind, Name, Default) float Name = Default;
// Closes the class that BEGIN opened. The semicolon belongs to the macro because the table puts
// none after its entries. A kind that lacks its END would swallow the next one as a nested class,
// so each BEGIN in the table needs its END before another BEGIN. Kind is not needed here, but
// other expansions can use it to finish what they started for that kind.
#define ENGINE_DEFORMER_END(Kind)                                                                            \
    }                                                                                                        \
    ;
// Defines the classes, in table order. For BendDeformer the entries BEGIN, Angle, Top, Bottom and
// END expand to a final class derived from Deformer, with a kindName that returns "BendDeformer"
// and the fields Angle = 0, Top = 0.5 and Bottom = -0.5. This has to stand below Deformer, as a
// base class must be complete where it is derived from. A new kind or parameter needs only its
// table entry to appear here. Other expansions work the same way: with BEGIN and END empty and
// PARAM defined as +1, the table becomes a sum that counts the parameters.
ENGINE_DEFORMER_TABLE(ENGINE_DEFORMER_BEGIN, ENGINE_DEFORMER_PARAM, ENGINE_DEFORMER_END)
#undef ENGINE_DEFORMER_BEGIN
#undef ENGINE_DEFORMER_PARAM
#undef ENGINE_DEFORMER_END

} // namespace engine
