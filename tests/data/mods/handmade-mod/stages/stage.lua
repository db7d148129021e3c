-- Stage script: a night sky behind the stage, a dancing cut-out in front,
-- a title card that fades away, a clock on a timer and a wavy shader.
local ticks = {}
local finished = {}

function onCreate()
    luaDebugMode = true

    makeLuaSprite('nightSky', nil, -600, -300)
    makeGraphic('nightSky', 2400, 1200, '1A1A40')
    setScrollFactor('nightSky', 0.2, 0.2)
    addLuaSprite('nightSky', false)

    makeAnimatedLuaSprite('cutout', 'characters/GF_assets', 900, 250)
    addAnimationByPrefix('cutout', 'cheer', 'GF cheer', 24, false)
    addAnimationByIndices('cutout', 'danceLeft', 'GF dance left', '0,1,2,3,4,5', 24)
    addOffset('cutout', 'cheer', 12, -8)
    scaleObject('cutout', 0.5, 0.5)
    setProperty('cutout.flipX', true)
    addLuaSprite('cutout', true)

    makeLuaText('titleCard', 'Night Shift', 500, 390, 120)
    setTextSize('titleCard', 40)
    setTextColor('titleCard', 'FFCC00')
    setTextBorder('titleCard', 3, '000000')
    setTextAlignment('titleCard', 'Center')
    addLuaText('titleCard')

    makeLuaText('clock', '0', 200, 1060, 10)
    setTextAlignment('clock', 'right')
    setObjectCamera('clock', 'other')
    addLuaText('clock')

    if shadersEnabled then
        initLuaShader('wave')
        setSpriteShader('nightSky', 'wave')
        setShaderFloat('nightSky', 'uStrength', 0.25)
    end
end

function onCreatePost()
    doTweenAlpha('titleFade', 'titleCard', 0, 1.5, 'quadOut')
    doTweenY('titleRise', 'titleCard', 60, 1.5, 'sineInOut')
    doTweenColor('skyTint', 'nightSky', '402060', 1, 'linear')
    runTimer('clockTick', 0.5, 4)
end

function onCountdownTick(tick)
    if tick == 3 then
        playAnim('cutout', 'cheer', true)
    end
end

function onBeatHit()
    if curBeat % 4 == 0 then
        playAnim('cutout', 'danceLeft', true)
    end
end

function onUpdate(elapsed)
    if shadersEnabled then
        setShaderFloat('nightSky', 'uTime', getSongPosition() / 1000)
    end
end

function onTimerCompleted(tag, loops, loopsLeft)
    if tag == 'clockTick' then
        ticks[#ticks + 1] = loopsLeft
        setTextString('clock', tostring(loops - loopsLeft))
    end
end

function onTweenCompleted(tag)
    finished[#finished + 1] = tag
    if tag == 'titleFade' then
        removeLuaText('titleCard', true)
    end
end

-- For the test that plays this mod.
function report()
    return table.concat(ticks, ',') .. '|' .. table.concat(finished, ',')
end
