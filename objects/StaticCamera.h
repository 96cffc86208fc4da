#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "objects/GsCameraController.h"
#include "objects/GsCameraPoint.h"

#include <memory>
#include <vector>

class Path;
class GsWorldObject;

// The camera that views the level from named points placed by the level. Points are
// switched by name; with a target object the best point in range is chosen every frame,
// and in "smooth" mode the view glides to a newly chosen point over half a second.
class StaticCamera : public GsCameraController, public BcSingletonObject<StaticCamera>
{
    BC_DECLARE_CLASS(StaticCamera, BcSingletonObject<StaticCamera>)

public:
    static constexpr float kTransitionSeconds = 0.5f;

    StaticCamera();
    ~StaticCamera() override;

    using BcSingletonObject<StaticCamera>::instance;

    // Appends one point and makes the first point of the list current.
    void setPoints(const GsCameraPoint& point);
    // Empties the list; nothing is current afterwards.
    void clearPoints();
    // The first point of that name in list order, or null.
    GsCameraPoint* findPoint(const BcPooledString& name);
    // on = 1 activates (places the view at) the named point, otherwise only clears its flag.
    // Nothing when the flag already equals `on`, unless force is 1.
    void setPointActive(const BcPooledString& name, int32_t on, int32_t force);
    // Clears the active flag of the first active point only.
    void clearActivePoint();
    // Sets the point active and places the view at it at once.
    void activatePoint(GsCameraPoint& point);
    // Places the view at the point at once and makes it current; its active flag stays as it
    // is. A screen that moved the view gives it back this way when it goes.
    void showPoint(GsCameraPoint& point);
    // The best active point of the zone in range of the target: highest priority, then
    // nearest. The first point when none qualifies; null for an empty list.
    GsCameraPoint* selectPoint(int32_t zone, const BcVector3& target);
    // Commands: "ActivateRandom", "SetChangeMode" smooth/instant, <point> On/Off (any case).
    void handleCommand(const BcString& word, const BcString& argument);

    void update() override;
    float zoom() override;
    void onActivate(GsCameraController* previous) override;
    void onDeactivate(GsCameraController* next) override;
    BcMatrix4& viewMatrix() override { return m_viewMatrix; }

    const std::vector<GsCameraPoint>& points() const { return m_points; }
    // The current point, or null.
    GsCameraPoint* currentPoint();
    const BcPooledString& currentPointName() const { return m_currentPointName; }
    // 0 "instant", 1 "smooth".
    int32_t changeMode = 0;
    bool transitionRunning() const { return m_transitionPath != nullptr; }
    // Ends a running transition at its end on the next step.
    void finishTransition() { m_finishNow = 1; }

private:
    void placeAt(const GsCameraPoint& point, const GsWorldObject* target);
    void startTransition(const GsCameraPoint* from, const GsCameraPoint& to);
    void stepTransition();
    void endTransition();

    BcMatrix4 m_viewMatrix = BcMatrix4::identity();
    std::vector<GsCameraPoint> m_points;
    // An index, not a pointer: the list grows as points are added.
    int32_t m_current = -1;
    BcPooledString m_currentPointName;
    Path* m_transitionPath = nullptr;
    // The two ends' rotations, blended by time when both ends stand in one place.
    BcVector3 m_fromRotation{0.0f, 0.0f, 0.0f};
    BcVector3 m_toRotation{0.0f, 0.0f, 0.0f};
    double m_transitionStart = 0.0;
    float m_startZoom = 1.0f;
    float m_endZoom = 1.0f;
    float m_transitionZoom = 1.0f;
    int32_t m_finishNow = 0;
};
