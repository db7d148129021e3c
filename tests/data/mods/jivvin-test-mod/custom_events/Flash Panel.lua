-- "Flash Panel": value 1 is the colour of the mark it puts in the corner.
function onEvent(name, value1, value2)
    if name ~= 'Flash Panel' then return end
    makeLuaSprite('eventMark', nil, 1080, 560)
    makeGraphic('eventMark', 160, 90, value1)
    setObjectCamera('eventMark', 'hud')
    addLuaSprite('eventMark', true)
end
